// The platform's C entry points are the only symbols it exports; the build hides all others.
#pragma once

#define ORVA_CPU_EXPORT __attribute__((visibility("default")))
