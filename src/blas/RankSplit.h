// The geometry shared by the recursive rank-k and rank-2k updates. C's order n is divided at s
// into a leading part (0..s-1) and a trailing part (s..n-1); each operand is divided alike along
// the dimension that C's order runs through, its rows for trans 'N' and its columns otherwise.
// The update then falls into the two diagonal blocks of C, updated like the whole, and the one
// off-diagonal block of the uplo triangle, a general product of the operands' parts.
#pragma once

namespace orva {

// The parts of one operand; the inner dimension k is never divided.
template <class T>
struct Parts {
    const T* leading;   // order s
    const T* trailing;  // order n - s
};

template <class T>
Parts<T> SplitOperand(const T* x, int ld, char trans, int s) {
    return {x, trans == 'N' ? x + s : x + static_cast<long long>(s) * ld};
}

// The trailing diagonal block C22 of a split at s.
template <class T>
T* TrailingDiagonal(T* c, int ldc, int s) {
    return c + s + static_cast<long long>(s) * ldc;
}

// The off-diagonal block of the uplo triangle and the letters of the product that forms it,
// worked out once per split. Upper: C12, rows 0..s-1 by columns s..n-1, so the leading part
// gives its rows and the trailing part its columns; lower: C21, the other way round. The part
// that gives the columns is the one transposed ('T'), or conjugate transposed ('C').
template <class T>
struct OffDiagonal {
    T* block;
    int rows, cols;
    char transa, transb;
    bool leadingRows;

    template <class X>
    const X* Rows(const Parts<X>& p) const {
        return leadingRows ? p.leading : p.trailing;
    }
    template <class X>
    const X* Cols(const Parts<X>& p) const {
        return leadingRows ? p.trailing : p.leading;
    }
};

// op is 'T' for the symmetric updates and 'C' for the Hermitian ones.
template <class T>
OffDiagonal<T> OffDiagonalBlock(char uplo, char trans, char op, int n, int s, T* c, int ldc) {
    const bool upper = uplo == 'U', plain = trans == 'N';
    return {upper ? c + static_cast<long long>(s) * ldc : c + s,
            upper ? s : n - s,
            upper ? n - s : s,
            plain ? 'N' : op,
            plain ? op : 'N',
            upper};
}

}  // namespace orva
