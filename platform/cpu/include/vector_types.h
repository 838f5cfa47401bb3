/* Pairs of floats and doubles, aligned as a whole so that a load moves both halves at once. */
#ifndef ORVA_CPU_VECTOR_TYPES_H
#define ORVA_CPU_VECTOR_TYPES_H

struct __attribute__((aligned(8))) float2 {
    float x;
    float y;
};
typedef struct float2 float2;

struct __attribute__((aligned(16))) double2 {
    double x;
    double y;
};
typedef struct double2 double2;

#endif
