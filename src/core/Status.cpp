/*
 * Turns failure codes into exceptions: CheckInfo lets 0 pass, raises a data error for 3 and a
 * runtime error for -3.
 */
#include "core/Status.h"

void ThrowArgumentError(int info) { throw orva::InfoException(info, orvaArgumentError); }

void ThrowDataError(int info) { throw orva::InfoException(info, orvaDataError); }

void CheckInfo(int info) {
    if (info > 0) ThrowDataError(info);
    if (info < 0) throw orva::InfoException(info, orvaRuntimeError);
}

void ThrowFeatNotImpl() { throw orva::FeatNotImplException(); }
