#pragma once

#include <QString>

// The footer links to the product's site; the address is one setting with this default.
inline constexpr char16_t kFooterUrlSetting[] = u"homeurl";
inline constexpr char16_t kDefaultFooterUrl[] = u"https://www.ventarel.example/";

// The stored address, or the default when none is stored.
inline QString footerAddress(const QString& stored)
{
    const QString s = stored.trimmed();
    return s.isEmpty() ? QString::fromUtf16(kDefaultFooterUrl) : s;
}
