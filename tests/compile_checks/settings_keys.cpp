// Uses of the settings' keys that must not compile, one per macro; without any, the right uses,
// which must compile (so a failure above is the key's doing, not a broken file).

#include <QString>

#include "store/settings.h"

namespace keys = tulvex::store::keys;

int main()
{
    tulvex::store::Settings settings(QStringLiteral("/c"), QStringLiteral("/s"));
#if defined(TEXT_KEY_SET_WITH_BOOL)
    settings.set(keys::output_dir, true);
#elif defined(SWITCH_SET_WITH_TEXT)
    settings.set(keys::embed_signature, "no");
#elif defined(SWITCH_READ_AS_TEXT)
    const QString text = settings.get(keys::embed_signature);
#elif defined(KEY_OF_THE_WRONG_KIND)
    constexpr tulvex::store::Key<bool> wrong{tulvex::store::Setting::OutputDir};
#else
    settings.set(keys::output_dir, QStringLiteral("/out"));
    settings.set(keys::embed_signature, false);
    return settings.get(keys::embed_signature) || settings.get(keys::output_dir).isEmpty() ? 1 : 0;
#endif
    return 0;
}
