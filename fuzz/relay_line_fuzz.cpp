// The relay line cutter and the receive rules.
//
// Properties: texts framed as lines come back unchanged however the stream is cut into
// chunks and whatever garbage lies between lines; cutting never depends on where the
// chunks end; no line holds a frame byte; the receive rules queue a line by its tag.
#include <QList>
#include <QRegularExpression>

#include "FuzzCheck.h"
#include "link/RelayLine.h"

namespace {
QList<QByteArray> FeedInChunks(const QByteArray& _Stream, TFuzzInput& _Cuts) {
  TRelayLineCutter l_Cutter;
  QList<QByteArray> l_Lines;
  qsizetype l_Pos = 0;
  while (l_Pos < _Stream.size()) {
    const qsizetype l_Length = _Cuts.AtEnd() ? _Stream.size() : 1 + _Cuts.Byte() % 48;
    l_Lines += l_Cutter.Feed(_Stream.mid(l_Pos, l_Length));
    l_Pos += l_Length;
  }
  return l_Lines;
}

QByteArray WithoutFrameBytes(QByteArray _Bytes) {
  _Bytes.replace(RelayLineStart, 'a');
  _Bytes.replace(RelayLineEnd, 'b');
  return _Bytes;
}

void CheckReceiveRules(const QByteArray& _Line) {
  static const QRegularExpression l_ErrorReply(QStringLiteral("^#ERROR#\\d+#$"));
  const QString l_Text = QString::fromUtf8(_Line);
  for (const bool l_FullLogin : {false, true}) {
    const TRelayLine l_Result = ProcessRelayLine(l_Text, l_FullLogin);
    const QStringView l_Tag = QStringView(l_Text).left(2);
    if (l_Tag == QLatin1String("CM")) {
      FUZZ_CHECK(l_Result.Queue == rqCommand);
      // A reply is the text before its OK, nothing, or an error code: never more than came.
      FUZZ_CHECK(l_Result.Text.isEmpty() || l_ErrorReply.match(l_Result.Text).hasMatch() ||
                 l_Text.startsWith(l_Result.Text + QLatin1String("\r\nOK\r\n")));
    } else {
      FUZZ_CHECK(l_Result.Text == l_Text);
      FUZZ_CHECK((l_Result.Queue == rqStatus) == (l_Tag == QLatin1String("ST")));
      if (l_Tag != QLatin1String("SR")) FUZZ_CHECK(l_Result.Queue != rqCommand);
    }
    if (!l_FullLogin) FUZZ_CHECK(!l_Result.ModuleLost);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);
  // Lines framed from the first part of the input, garbage without a start byte between them.
  QList<QByteArray> l_Texts;
  QByteArray l_Stream;
  const int l_Count = l_Input.Byte() % 6;
  for (int i = 0; i < l_Count; ++i) {
    QByteArray l_Garbage = l_Input.Piece(16);
    l_Garbage.replace(RelayLineStart, 'g');
    l_Stream += l_Garbage;
    const QByteArray l_Text = WithoutFrameBytes(l_Input.Piece(64));
    // Only what survives UTF-8 decoding is sent: the client frames texts.
    const QByteArray l_Sent = QString::fromUtf8(l_Text).toUtf8();
    l_Texts.append(l_Sent);
    l_Stream += FrameRelayLine(QString::fromUtf8(l_Sent));
  }
  const QByteArray l_Cuts = l_Input.Piece(64);
  TFuzzInput l_CutInput(reinterpret_cast<const uint8_t*>(l_Cuts.constData()), static_cast<size_t>(l_Cuts.size()));
  FUZZ_CHECK(FeedInChunks(l_Stream, l_CutInput) == l_Texts);

  // The rest is a raw stream: cut whole and in chunks, the lines are the same.
  const QByteArray l_Raw = l_Input.Rest();
  TRelayLineCutter l_Whole;
  const QList<QByteArray> l_Lines = l_Whole.Feed(l_Raw);
  TFuzzInput l_RawCuts(_Data, _Size);
  FUZZ_CHECK(FeedInChunks(l_Raw, l_RawCuts) == l_Lines);
  qsizetype l_Total = 0;
  for (const QByteArray& l_Line : l_Lines) {
    FUZZ_CHECK(!l_Line.contains(RelayLineStart) && !l_Line.contains(RelayLineEnd));
    // Start and end bytes, and the two checksum digits of a line with text.
    l_Total += l_Line.isEmpty() ? 2 : l_Line.size() + 4;
    CheckReceiveRules(l_Line);
  }
  FUZZ_CHECK(l_Total <= l_Raw.size());
  return 0;
}
