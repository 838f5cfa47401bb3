/* Where a function may run. On this platform host and device code are the same host code, so
 * the qualifiers say nothing to the compiler; they let one source carry them for a real GPU. */
#ifndef ORVA_CPU_HOST_DEFINES_H
#define ORVA_CPU_HOST_DEFINES_H

#define __host__
#define __device__

#endif
