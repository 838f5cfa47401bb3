// The legacy cuBLAS life cycle and error state. Its header cannot share a source file with the
// handle-based interface, so these calls live apart behind plain functions.
#pragma once

int LegacyCublasInit();
int LegacyCublasShutdown();
// The legacy error state, read and reset.
int LegacyCublasGetError();
