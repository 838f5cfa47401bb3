// The byte movers behind copies and fills. Jobs of 1 MiB and more are split over the OpenMP
// threads; smaller ones run on the calling thread, where a parallel region would cost more than
// it saves.
#pragma once

#include <cstddef>

namespace orvacpu {

// Copies height rows of width bytes; rows lie dpitch apart in dst and spitch apart in src. Source
// and destination may overlap; then the rows move one after another, each as by memmove.
void CopyRows(char* dst, std::size_t dpitch, const char* src, std::size_t spitch, std::size_t width,
              std::size_t height);

void FillBytes(char* dst, unsigned char value, std::size_t bytes);

}  // namespace orvacpu
