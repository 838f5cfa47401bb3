/* Per-thread storage for what the last call on a thread returned. Thread-local values are
 * trivially destructible, so calls made while a thread or the process ends stay safe. */
#include "orva_core.h"

static _Thread_local int lastStatus;
static _Thread_local int errorInfo;

void orvaSetErrorInfo(int info) { errorInfo = info; }
void orvaSetLastStatus(int status) { lastStatus = status; }
int orvaGetErrorInfo(void) { return errorInfo; }
int orvaGetLastStatus(void) { return lastStatus; }
