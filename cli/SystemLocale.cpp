// Reads the locale's number separators through a locale object.
#include "cli/SystemLocale.h"

#include <langinfo.h>
#include <locale.h>

#include "common/CodePage.h"

namespace sqlc::cli {

namespace {
void take(locale_t locale, nl_item item, std::string& target) {
    // The text belongs to the locale object, so it is copied into target before freelocale runs.
    const char* text = nl_langinfo_l(item, locale);
    if (text && *text) target = common::externalTextToUtf8(text);
}
}  // namespace

core::LocaleTexts systemLocaleTexts() {
    core::LocaleTexts texts;
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    // newlocale fails when the environment names a locale that is not installed; the defaults of
    // LocaleTexts are returned then.
    if (locale == static_cast<locale_t>(0)) return texts;
    take(locale, RADIXCHAR, texts.decimalSeparator);
    take(locale, THOUSEP, texts.thousandsSeparator);
    freelocale(locale);
    return texts;
}

}  // namespace sqlc::cli
