#include "platform/thread_end.h"

#include <QByteArray>
#include <QtGlobal>

namespace tulvex::platform {

bool avoid_faults_at_thread_end()
{
#if defined(__MINGW32__)
    // Read once, when the first expression is matched.
    return qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
#else
    return false;
#endif
}

}  // namespace tulvex::platform
