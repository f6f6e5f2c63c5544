// Large buffers about to be written in full are given their pages at once
// rather than one fault at a time as the writing reaches each page: where page
// faults are dear (virtual machines), that is much of a large copy's cost.
#pragma once

#include <cstddef>
#include <string>

namespace slides {

// Asks the system for the pages under [data, data + size) ahead of use. Only
// for buffers of at least a few pages; harmless where the system cannot.
void prefault(char* data, size_t size);

// The same for a string's whole reserved buffer.
inline void prefault_capacity(std::string& text) { prefault(text.data(), text.capacity()); }

}  // namespace slides
