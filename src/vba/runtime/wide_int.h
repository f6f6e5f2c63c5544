// 128-bit integers for exact Currency arithmetic (a GCC and Clang extension).
#pragma once

namespace slides::vba {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

}  // namespace slides::vba
