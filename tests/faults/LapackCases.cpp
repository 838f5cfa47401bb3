// The LAPACK host forms, each on a problem that reaches its blocked path on compute capability
// 1.3: more than one panel of 64 columns for getrf, in place and, from order 513, in the
// transposed layout, which a failure midway leaves on the device alone; more than one block of
// 32 reflectors for the Householder routines and the bidiagonal reduction. Leading dimensions
// are padded, so that the rows beyond the matrix must come back untouched too. gesvd runs on two
// matrices close enough to square to be reduced directly, with vectors and without, and on a
// tall one that it factors first.
#include "Cases.h"

namespace faults {

namespace {

Problem Getrf(int m, int n, int lda, bool complex) {
    Problem problem;
    const int k = m < n ? m : n;
    if (complex) {
        orvaComplexFloat* A = problem.Complex("A", Count(lda, n));
        int* ipiv = problem.Index("ipiv", Count(k, 1));
        problem.SetCall([=] { return orvaCgetrf(m, n, A, lda, ipiv); });
    } else {
        float* A = problem.Real("A", Count(lda, n));
        int* ipiv = problem.Index("ipiv", Count(k, 1));
        problem.SetCall([=] { return orvaSgetrf(m, n, A, lda, ipiv); });
    }
    return problem;
}

Problem Gesv(int n, int nrhs, int lda, int ldb) {
    Problem problem;
    float* A = problem.Real("A", Count(lda, n));
    int* ipiv = problem.Index("ipiv", Count(n, 1));
    float* B = problem.Real("B", Count(ldb, nrhs));
    problem.SetCall([=] { return orvaSgesv(n, nrhs, A, lda, ipiv, B, ldb); });
    return problem;
}

Problem Geqrf(int m, int n, int lda) {
    Problem problem;
    float* A = problem.Real("A", Count(lda, n));
    float* tau = problem.Real("tau", Count(m < n ? m : n, 1));
    problem.SetCall([=] { return orvaSgeqrf(m, n, A, lda, tau); });
    return problem;
}

// B holds max(m, n) rows of right-hand sides.
Problem Gels(char trans, int m, int n, int nrhs, int lda, int ldb) {
    Problem problem;
    float* A = problem.Real("A", Count(lda, n));
    float* B = problem.Real("B", Count(ldb, nrhs));
    problem.SetCall([=] { return orvaSgels(trans, m, n, nrhs, A, lda, B, ldb); });
    return problem;
}

Problem Gglse(int m, int n, int p, int lda, int ldb) {
    Problem problem;
    float* A = problem.Real("A", Count(lda, n));
    float* B = problem.Real("B", Count(ldb, n));
    float* c = problem.Real("c", Count(m, 1));
    float* d = problem.Real("d", Count(p, 1));
    float* x = problem.Real("x", Count(n, 1));
    problem.SetCall([=] { return orvaSgglse(m, n, p, A, lda, B, ldb, c, d, x); });
    return problem;
}

// U and VT get one element each when their job asks for no vectors; it must stay as it was.
Problem Gesvd(char jobu, char jobvt, int m, int n, int lda) {
    Problem problem;
    const int k = m < n ? m : n;
    const int uCols = jobu == 'A' ? m : k, vtRows = jobvt == 'A' ? n : k;
    const int ldu = jobu == 'N' ? 1 : m + 1, ldvt = jobvt == 'N' ? 1 : vtRows + 2;
    float* A = problem.Real("A", Count(lda, n));
    float* S = problem.Real("S", Count(k, 1));
    float* U = problem.Real("U", jobu == 'N' ? 1 : Count(ldu, uCols));
    float* VT = problem.Real("VT", jobvt == 'N' ? 1 : Count(ldvt, n));
    problem.SetCall([=] { return orvaSgesvd(jobu, jobvt, m, n, A, lda, S, U, ldu, VT, ldvt); });
    return problem;
}

}  // namespace

std::vector<Case> LapackCases() {
    return {
        {"Sgetrf_100x100", [] { return Getrf(100, 100, 103, false); }},
        {"Cgetrf_120x80", [] { return Getrf(120, 80, 121, true); }},
        {"Sgetrf_transposed_513", [] { return Getrf(513, 513, 515, false); }},
        {"Sgesv_100", [] { return Gesv(100, 3, 101, 104); }},
        {"Sgeqrf_90x70", [] { return Geqrf(90, 70, 93); }},
        {"Sgels_tall_90x70", [] { return Gels('N', 90, 70, 2, 91, 95); }},
        {"Sgels_wide_70x90", [] { return Gels('N', 70, 90, 2, 72, 92); }},
        {"Sgglse_80x70_40", [] { return Gglse(80, 70, 40, 83, 41); }},
        {"Sgesvd_vectors_80x70", [] { return Gesvd('S', 'S', 80, 70, 81); }},
        {"Sgesvd_values_70x80", [] { return Gesvd('N', 'N', 70, 80, 73); }},
        {"Sgesvd_tall_120x70", [] { return Gesvd('A', 'S', 120, 70, 122); }},
    };
}

}  // namespace faults
