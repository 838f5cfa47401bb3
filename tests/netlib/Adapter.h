// The adapter puts the library's host forms behind the Fortran names of the reference BLAS and
// LAPACK, so that programs written for those names, loaded with the adapter in front of their own
// libraries, run on the library. Each name takes every argument by address and appends the hidden
// length of each character argument; a complex value is a pair of reals, laid out as the
// library's own.
//
// A call goes to the library unless the library declines it by design, which is decided from
// the arguments before anything runs; such calls, every call of a routine that the loaded
// library does not export, and every call made while the same thread is inside the library (its
// host steps call the host LAPACK by these same names) go on unchanged to the next definition of
// the name: the host BLAS or LAPACK. What the library answers is reported as the reference
// would: an argument error through the program's xerbla_, with the reference name and argument
// number, and as info -k; a data error as its positive info; any other failure aborts.
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>

#include "orva.h"

#define ADAPTER_API extern "C" __attribute__((visibility("default")))

namespace adapter {

template <class T>
struct RealOf {
    using type = T;
};
template <>
struct RealOf<orvaComplexFloat> {
    using type = float;
};
template <>
struct RealOf<orvaComplexDouble> {
    using type = double;
};
// The real type of an element type: of the real scalars of herk and her2k, of singular values.
template <class T>
using Real = typename RealOf<T>::type;

template <class T>
constexpr bool kComplex = !std::is_same_v<T, Real<T>>;

// The three names of one routine in one precision.
struct Names {
    Names(const char* precision, const char* routine);
    char reference[7];  // as the reference passes it to xerbla_: "SGEMM ", blank-padded to six
    char entry[24];     // the library's host form: "orvaSgemm"
    char symbol[24];    // the Fortran symbol: "sgemm_"
};

// How the calls of one routine went, kept for the report at exit.
struct Tally {
    const char* name;
    std::atomic<long> library;
    std::atomic<long> argumentErrors;  // of the library's calls
    std::atomic<long> dataErrors;      // of the library's calls
    std::atomic<long> host;
};

// Marks the calling thread as inside the library for its lifetime.
class LibraryScope {
  public:
    LibraryScope() { ++depth_; }
    ~LibraryScope() { --depth_; }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

    // Whether the calling thread is inside a call of the library.
    static bool Inside() { return depth_ > 0; }

  private:
    static thread_local int depth_;
};

// A tally that lives until the process ends; its name must too.
Tally& Register(const char* name);
// The library's definition of a host form, null where the loaded library has none.
void* LibraryEntry(const char* entry);
// The definition of a Fortran symbol that the adapter's own hides, null where there is none.
void* HostDefinition(const char* symbol);
// Reports what the library answered and returns it as LAPACK's info: 0 for success; -k for an
// argument error, which also goes to the program's xerbla_; the error info of a data error. Any
// other status is a fault of the library, which is printed before the abort.
int Finish(const Names& names, orvaStatus status, Tally& tally);
// Stops the process with a message naming the symbol that has no host definition.
[[noreturn]] void NoHostDefinition(const Names& names);

// One routine in one precision: Entry is the type of its host form, Fortran that of its symbol.
// Trivially destructible, so that it serves calls until the process has ended.
template <class Entry, class Fortran>
class Routine {
  public:
    Routine(const char* precision, const char* routine)
        : names_(precision, routine),
          entry_(reinterpret_cast<Entry*>(LibraryEntry(names_.entry))),
          host_(reinterpret_cast<Fortran*>(HostDefinition(names_.symbol))),
          tally_(Register(names_.reference)) {}

    bool Offered() const { return entry_ != nullptr; }
    // Whether a call made now may go to the library.
    bool Serves() const { return Offered() && !LibraryScope::Inside(); }

    // Runs the call in the library and returns LAPACK's info for what it answered (Finish).
    template <class... Arguments>
    int Call(Arguments... arguments) const {
        tally_.library.fetch_add(1, std::memory_order_relaxed);
        orvaStatus status;
        {
            const LibraryScope inside;
            status = entry_(arguments...);
        }
        return Finish(names_, status, tally_);
    }

    template <class... Arguments>
    void PassOn(Arguments... arguments) const {
        if (host_ == nullptr) NoHostDefinition(names_);
        tally_.host.fetch_add(1, std::memory_order_relaxed);
        host_(arguments...);
    }

  private:
    Names names_;
    Entry* entry_;
    Fortran* host_;
    Tally& tally_;
};

}  // namespace adapter

// Defines the Fortran symbol of a routine in precision P (p in lower case). A call for which
// declined holds goes on to the host with hostArguments, the Fortran parameters as received;
// any other goes to the library's host form with libraryArguments.
#define ADAPTER_ROUTINE(P, p, routine, parameters, declined, libraryArguments, hostArguments)    \
    ADAPTER_API void p##routine##_ parameters {                                                  \
        static const adapter::Routine<decltype(orva##P##routine), decltype(p##routine##_)> self( \
            #P, #routine);                                                                       \
        if (self.Serves() && !(declined)) {                                                      \
            self.Call libraryArguments;                                                          \
            return;                                                                              \
        }                                                                                        \
        self.PassOn hostArguments;                                                               \
    }

// As ADAPTER_ROUTINE for a LAPACK routine, whose last Fortran parameter is info, and whose host
// form, of type Entry, may not be declared yet: a library without it is found at run time.
#define ADAPTER_LAPACK_ROUTINE(P, p, routine, Entry, parameters, declined, libraryArguments, \
                               hostArguments)                                                \
    ADAPTER_API void p##routine##_ parameters {                                              \
        static const adapter::Routine<Entry, decltype(p##routine##_)> self(#P, #routine);    \
        if (self.Serves() && !(declined)) {                                                  \
            *info = self.Call libraryArguments;                                              \
            return;                                                                          \
        }                                                                                    \
        self.PassOn hostArguments;                                                           \
    }

// Stamps ROUTINE(P, p, T) for the precisions, T the element type.
#define ADAPTER_ALL_PRECISIONS(ROUTINE) \
    ROUTINE(S, s, float)                \
    ROUTINE(D, d, double)               \
    ROUTINE(C, c, orvaComplexFloat)     \
    ROUTINE(Z, z, orvaComplexDouble)

#define ADAPTER_REAL_PRECISIONS(ROUTINE) \
    ROUTINE(S, s, float)                 \
    ROUTINE(D, d, double)

#define ADAPTER_COMPLEX_PRECISIONS(ROUTINE) \
    ROUTINE(C, c, orvaComplexFloat)         \
    ROUTINE(Z, z, orvaComplexDouble)

#define ADAPTER_SINGLE_PRECISIONS(ROUTINE) \
    ROUTINE(S, s, float)                   \
    ROUTINE(C, c, orvaComplexFloat)
