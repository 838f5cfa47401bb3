/* Small vectors: pairs of floats and doubles, aligned as a whole so that a load moves both halves
 * at once, and the triples that describe a launch's grid and blocks. */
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

struct uint3 {
    unsigned int x;
    unsigned int y;
    unsigned int z;
};
typedef struct uint3 uint3;

/* The extent of a grid in blocks or of a block in threads. In C++ an omitted extent is 1, so
 * dim3(n) is n along x alone. */
struct dim3 {
    unsigned int x;
    unsigned int y;
    unsigned int z;
#ifdef __cplusplus
    constexpr dim3(unsigned int vx = 1, unsigned int vy = 1, unsigned int vz = 1)
        : x(vx), y(vy), z(vz) {}
    constexpr dim3(uint3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator uint3() const { return uint3{x, y, z}; }
#endif
};
typedef struct dim3 dim3;

#endif
