// The block sizes of the recursive level-3 forms and the rule that places their split. A block
// size is a multiple of the element type's block multiple on the current device, so every split
// falls on the unit that pads the mirrors' leading dimensions.
#pragma once

template <class T>
int TrsmBlockSize();
template <class T>
int TrmmBlockSize();
template <class T>
int SymmBlockSize();
template <class T>
int HemmBlockSize();
template <class T>
int SyrkBlockSize();
template <class T>
int HerkBlockSize();
template <class T>
int Syr2kBlockSize();
template <class T>
int Her2kBlockSize();

// Where an operand of order dim is divided for block size b: 0 when it is no larger than b and
// goes to cuBLAS whole, else a multiple k of b with b <= k <= (dim + b) / 2, leaving a trailing
// part of order dim - k >= (dim - b) / 2.
int SplitPoint(int dim, int b);
