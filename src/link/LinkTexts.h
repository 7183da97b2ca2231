#pragma once
#include <QString>

// The link's user-visible messages, kept together so that the message-text table can
// take them over by entry name.
namespace TLinkTexts {
// pnlErrorOnRead
inline QString ErrorOnRead() { return QStringLiteral("Az adatok olvasása a modulból sikertelen!"); }
}  // namespace TLinkTexts
