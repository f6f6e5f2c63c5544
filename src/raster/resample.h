// Fractional crop and nearest-neighbour downscaling of rasters. Both make a
// new raster and leave their input as it was.
#pragma once

#include <cstdint>

#include "raster/raster.h"

namespace slides::raster {

// The pixels a share of a side of n pixels covers: floor(min(share, 1) x n)
// for a finite share above 0, else 0.
uint32_t share_pixels(double share, uint32_t n);

// The raster without the given shares of its sides (left, top, right, bottom).
// Fails with "видимой части не осталось" when nothing would remain.
RasterResult<RgbaRaster> crop_fractions(const RgbaRaster& raster, double left, double top, double right,
                                        double bottom);

// The raster resampled to width x height by nearest neighbour, the sampling
// grid anchored at the top-left corner; never an enlargement.
RasterResult<RgbaRaster> downscale_nearest(const RgbaRaster& raster, uint32_t width, uint32_t height);

}  // namespace slides::raster
