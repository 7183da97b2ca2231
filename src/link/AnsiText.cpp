#include "link/AnsiText.h"

#include <QHash>
#include <array>
#include <iconv.h>

namespace {
// The code page is fixed, so glibc's converter is asked once per byte value and the
// answers are kept; lookups are then lock-free and cannot fail. A byte the converter
// does not know (the five the code page leaves undefined) keeps its own code.
struct TCodePage {
  std::array<char16_t, 256> ToUnicode{};
  QHash<char16_t, char> FromUnicode;

  TCodePage() {
    iconv_t l_Converter = iconv_open("UTF-16LE", "CP1250");
    for (int i = 0; i < 256; ++i) {
      char16_t l_Unit = static_cast<char16_t>(i);
      if (l_Converter != iconv_t(-1)) {
        char l_In = static_cast<char>(i);
        char* l_InPtr = &l_In;
        size_t l_InLeft = 1;
        unsigned char l_Out[4] = {};
        char* l_OutPtr = reinterpret_cast<char*>(l_Out);
        size_t l_OutLeft = sizeof(l_Out);
        iconv(l_Converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(l_Converter, &l_InPtr, &l_InLeft, &l_OutPtr, &l_OutLeft) != size_t(-1) && l_OutLeft == 2)
          l_Unit = static_cast<char16_t>(l_Out[0] | (l_Out[1] << 8));
      }
      ToUnicode[i] = l_Unit;
      FromUnicode.insert(l_Unit, static_cast<char>(i));
    }
    if (l_Converter != iconv_t(-1)) iconv_close(l_Converter);
  }
};

const TCodePage& CodePage() {
  static const TCodePage l_CodePage;
  return l_CodePage;
}
}  // namespace

QByteArray ToAnsi(const QString& _Text) {
  const TCodePage& l_Page = CodePage();
  QByteArray l_Bytes;
  l_Bytes.reserve(_Text.size());
  for (qsizetype i = 0; i < _Text.size(); ++i) {
    const char16_t l_Unit = _Text[i].unicode();
    if (QChar::isHighSurrogate(l_Unit) && i + 1 < _Text.size() && QChar::isLowSurrogate(_Text[i + 1].unicode())) ++i;
    const auto l_Found = l_Page.FromUnicode.constFind(l_Unit);
    l_Bytes.append(l_Found != l_Page.FromUnicode.cend() ? l_Found.value() : '?');
  }
  return l_Bytes;
}

QString FromAnsi(const QByteArray& _Bytes) {
  const TCodePage& l_Page = CodePage();
  QString l_Text(_Bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < _Bytes.size(); ++i) l_Text[i] = QChar(l_Page.ToUnicode[static_cast<unsigned char>(_Bytes[i])]);
  return l_Text;
}
