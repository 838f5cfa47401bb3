// The argument checks of geqrf, gels and gglse in both forms, and of trtrs and ggrqf, which have
// no export, under an entry frame: one table of refused calls, each with the info it must
// report.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LibraryTest.h"
#include "QrTesting.h"
#include "drivers/LeastSquares.h"

namespace {

using namespace testing_support;

// The typed suite covers the element type and the test body loops over the forms, so a failure is
// placed by the type in the test's name and by the form and row in its message.
template <class T>
class QrArgumentsTest : public LibraryTest {};
TYPED_TEST_SUITE(QrArgumentsTest, SingleTypes);

// The routines in one form; the operations without an export run under a device entry.
template <class T>
struct Calls {
    // Chooses the entry point in geqrf, gels and gglse only. trtrs and ggrqf ignore it, so their
    // rows run once per form with the same code path but a different kind of array.
    Form form;
    // Both branches of the conditional must have one signature, since a single Invoke call takes
    // whichever entry point is picked, followed by the arguments unchanged and in order.
    orvaStatus geqrf(int m, int n, T* A, int lda, T* tau) const {
        return Invoke(form == Form::Host ? Qr<T>::geqrf : Qr<T>::deviceGeqrf, m, n, A, lda, tau);
    }
    orvaStatus gels(char trans, int m, int n, int nrhs, T* A, int lda, T* B, int ldb) const {
        return Invoke(form == Form::Host ? Qr<T>::gels : Qr<T>::deviceGels, trans, m, n, nrhs, A,
                      lda, B, ldb);
    }
    orvaStatus gglse(int m, int n, int p, T* A, int lda, T* B, int ldb, T* c, T* d, T* x) const {
        return Invoke(form == Form::Host ? Qr<T>::gglse : Qr<T>::deviceGglse, m, n, p, A, lda, B,
                      ldb, c, d, x);
    }
    // The lambda returns nothing, so the status comes from Inside alone. Capturing by reference is
    // enough because the call finishes before the parameters go out of scope.
    orvaStatus trtrs(char uplo, char trans, char diag, int n, int nrhs, T* A, int lda, T* B,
                     int ldb) const {
        return Inside<T>([&] { orva::trtrs<T>(uplo, trans, diag, n, nrhs, A, lda, B, ldb); });
    }
    orvaStatus ggrqf(int m, int p, int n, T* A, int lda, T* taua, T* B, int ldb, T* taub) const {
        return Inside<T>([&] { orva::ggrqf<T>(m, p, n, A, lda, taua, B, ldb, taub); });
    }
};

// One refused call. It is kept as a function and not as a list of arguments because the five
// routines differ in their parameters; the form arrives through Calls when the row is run.
template <class T>
struct Refused {
    const char* what;
    // Minus the position of the offending argument, counted from one: lda is the sixth parameter
    // of gels, so a bad one gives -6.
    int info;
    // The one array stands in for every matrix and vector of the call, so A, B and tau overlap.
    // That serves only because each call is expected to be refused; a row that succeeded would
    // compute on aliased operands.
    std::function<orvaStatus(const Calls<T>&, T*)> call;  // given an array of the form
};

// To add a row, keep the arguments ahead of the named one acceptable, or an earlier number may be
// reported instead.
template <class T>
std::vector<Refused<T>> Table() {
    // The null argument under a short name. The lambdas copy the pointer, so they stay valid after
    // Table returns.
    T* const o = nullptr;
    using K = const Calls<T>&;
    // Some rows pin down a limit. In gels with 'T', m = 2 and n = 3, ldb = 2 covers m but not n,
    // and is still refused. In gglse with m = 1, n = 4 and p = 2, p is below n - m = 3. With m = 3
    // and n = 0, gels accepts a null A, which has no elements, yet refuses a null B, whose 3 x 2
    // elements remain to be set. The trtrs row with a null A has nrhs = 0, so an empty right-hand
    // side does not excuse A, and its lower-case letters must pass to reach -6.
    return {
        {"geqrf m < 0", -1, [=](K r, T* a) { return r.geqrf(-1, 5, a, 1, a); }},
        {"geqrf n < 0", -2, [=](K r, T* a) { return r.geqrf(5, -1, a, 5, a); }},
        {"geqrf lda < m", -4, [=](K r, T* a) { return r.geqrf(5, 5, a, 4, a); }},
        {"geqrf 1 x 1, null A", -3, [=](K r, T* a) { return r.geqrf(1, 1, o, 1, a); }},
        {"geqrf 1 x 1, null tau", -5, [=](K r, T* a) { return r.geqrf(1, 1, a, 1, o); }},

        {"gels trans", -1, [=](K r, T* a) { return r.gels('X', 2, 2, 1, a, 2, a, 2); }},
        {"gels m < 0", -2, [=](K r, T* a) { return r.gels('N', -1, 2, 1, a, 1, a, 2); }},
        {"gels n < 0", -3, [=](K r, T* a) { return r.gels('N', 2, -1, 1, a, 2, a, 2); }},
        {"gels nrhs < 0", -4, [=](K r, T* a) { return r.gels('N', 2, 2, -1, a, 2, a, 2); }},
        {"gels lda < m", -6, [=](K r, T* a) { return r.gels('N', 3, 2, 1, a, 2, a, 3); }},
        {"gels ldb < n", -8, [=](K r, T* a) { return r.gels('T', 2, 3, 1, a, 2, a, 2); }},
        {"gels null A", -5, [=](K r, T* a) { return r.gels('N', 2, 2, 1, o, 2, a, 2); }},
        {"gels null B", -7, [=](K r, T* a) { return r.gels('N', 2, 2, 1, a, 2, o, 2); }},
        {"gels null B to zero", -7, [=](K r, T*) { return r.gels('N', 3, 0, 2, o, 3, o, 3); }},

        {"gglse m < 0", -1, [=](K r, T* a) { return r.gglse(-1, 2, 1, a, 1, a, 1, a, a, a); }},
        {"gglse n < 0", -2, [=](K r, T* a) { return r.gglse(2, -1, 0, a, 2, a, 1, a, a, a); }},
        {"gglse p < 0", -3, [=](K r, T* a) { return r.gglse(2, 2, -1, a, 2, a, 1, a, a, a); }},
        {"gglse p > n", -3, [=](K r, T* a) { return r.gglse(2, 2, 3, a, 2, a, 3, a, a, a); }},
        {"gglse p < n - m", -3, [=](K r, T* a) { return r.gglse(1, 4, 2, a, 1, a, 2, a, a, a); }},
        {"gglse lda < m", -5, [=](K r, T* a) { return r.gglse(3, 2, 1, a, 2, a, 1, a, a, a); }},
        {"gglse ldb < p", -7, [=](K r, T* a) { return r.gglse(3, 2, 2, a, 3, a, 1, a, a, a); }},
        {"gglse null A", -4, [=](K r, T* a) { return r.gglse(3, 2, 1, o, 3, a, 1, a, a, a); }},
        {"gglse null B", -6, [=](K r, T* a) { return r.gglse(3, 2, 1, a, 3, o, 1, a, a, a); }},
        {"gglse null c", -8, [=](K r, T* a) { return r.gglse(3, 2, 1, a, 3, a, 1, o, a, a); }},
        {"gglse null d", -9, [=](K r, T* a) { return r.gglse(3, 2, 1, a, 3, a, 1, a, o, a); }},
        {"gglse null x", -10, [=](K r, T* a) { return r.gglse(3, 2, 1, a, 3, a, 1, a, a, o); }},

        {"trtrs uplo", -1, [=](K r, T* a) { return r.trtrs('X', 'N', 'N', 2, 1, a, 2, a, 2); }},
        {"trtrs trans", -2, [=](K r, T* a) { return r.trtrs('U', 'X', 'N', 2, 1, a, 2, a, 2); }},
        {"trtrs diag", -3, [=](K r, T* a) { return r.trtrs('U', 'N', 'X', 2, 1, a, 2, a, 2); }},
        {"trtrs n < 0", -4, [=](K r, T* a) { return r.trtrs('U', 'N', 'N', -1, 1, a, 1, a, 1); }},
        {"trtrs nrhs < 0", -5,
         [=](K r, T* a) { return r.trtrs('L', 'N', 'N', 2, -1, a, 2, a, 2); }},
        {"trtrs lda < n", -7, [=](K r, T* a) { return r.trtrs('L', 'T', 'U', 2, 1, a, 1, a, 2); }},
        {"trtrs ldb < n", -9, [=](K r, T* a) { return r.trtrs('L', 'C', 'N', 2, 1, a, 2, a, 1); }},
        {"trtrs null A", -6, [=](K r, T* a) { return r.trtrs('u', 'n', 'n', 2, 0, o, 2, a, 2); }},
        {"trtrs null B", -8, [=](K r, T* a) { return r.trtrs('U', 'N', 'N', 2, 1, a, 2, o, 2); }},

        {"ggrqf m < 0", -1, [=](K r, T* a) { return r.ggrqf(-1, 1, 1, a, 1, a, a, 1, a); }},
        {"ggrqf p < 0", -2, [=](K r, T* a) { return r.ggrqf(1, -1, 1, a, 1, a, a, 1, a); }},
        {"ggrqf n < 0", -3, [=](K r, T* a) { return r.ggrqf(1, 1, -1, a, 1, a, a, 1, a); }},
        {"ggrqf lda < m", -5, [=](K r, T* a) { return r.ggrqf(2, 1, 1, a, 1, a, a, 1, a); }},
        {"ggrqf ldb < p", -8, [=](K r, T* a) { return r.ggrqf(1, 2, 1, a, 1, a, a, 1, a); }},
        {"ggrqf null A", -4, [=](K r, T* a) { return r.ggrqf(1, 1, 1, o, 1, a, a, 1, a); }},
        {"ggrqf null taua", -6, [=](K r, T* a) { return r.ggrqf(1, 1, 1, a, 1, o, a, 1, a); }},
        {"ggrqf null B", -7, [=](K r, T* a) { return r.ggrqf(1, 1, 1, a, 1, a, o, 1, a); }},
        {"ggrqf null taub", -9, [=](K r, T* a) { return r.ggrqf(1, 1, 1, a, 1, a, a, 1, o); }},
    };
}

// Status and info are compared as a pair, so the right number under another status fails too.
// EXPECT_EQ lets the loop go on, and one run lists every row that disagrees.
TYPED_TEST(QrArgumentsTest, RefusesEachBadArgumentWithItsNumber) {
    using T = TypeParam;
    // The dimensions in the table are at most 5, so 64 elements exceed what a row's matrix could
    // span, such as 5 x 5 with lda = 5.
    std::vector<T> host(64, Narrow<T>(1));
    DeviceArray<T> device(host);
    for (const Form form : kForms) {
        // The pointer has to match the form: host memory for the host entry points, device memory
        // for the others.
        T* const array = form == Form::Host ? host.data() : device.get();
        for (const Refused<T>& c : Table<T>())
            EXPECT_EQ(Recorded(c.call(Calls<T>{form}, array)), (Outcome{orvaArgumentError, c.info}))
                << Name(form) << ": " << c.what;
    }
}

}  // namespace
