#pragma once
// The USB report decoding of one parsing kind, driven by a fuzz input.
//
// The input is a list of texts the module sends, each numbered from frame counter 1 and
// framed with valid checksums so that the fuzzer reaches the reassembly and the cutting.
// Between frames come frames of another slot, and a text may lose one of its frames or
// have one frame's checksum broken. The payload stream is cut into reports of any size.
//
// Properties:
// - without a lost frame the slot delivers exactly the messages a plain cut of each text
//   gives, the newest of them when there are more than its queue holds (for the
//   parenthetical kind: when no error line is involved);
// - after a loss it never delivers a message that is not one of those (no merged message
//   passes), but for what the framing cannot tell from a whole message: a group opened at an
//   inner "{", a reply after an end marker formed by the tail of another and "OK\r\n";
// - no message is longer than the text that was sent, but for an error reply.
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <vector>

#include "FuzzCheck.h"
#include "link/CRC.h"
#include "link/HIDFrame.h"
#include "link/HIDSlot.h"
#include "link/MessageQueue.h"

namespace hidfuzz {

inline constexpr uint16_t c_Slot = 6;
inline constexpr uint16_t c_OtherSlot = 4;
inline const QByteArray c_Ok = QByteArrayLiteral("\r\nOK\r\n");
inline const QByteArray c_Error = QByteArrayLiteral("\r\nERROR");

using TFrame = std::array<char, HIDFrameSize>;

inline QString Utf8Between(const QByteArray& _Text, qsizetype _From, qsizetype _To) {
  return QString::fromUtf8(QByteArrayView(_Text).sliced(_From, _To - _From));
}

// Adds the messages a plain cut of one whole text gives; the trailing unfinished rest is
// not a message. For the parenthetical kind only texts without an error line are cut here.
inline void AddReferenceCut(TDataType2 _Kind, const QByteArray& _Text, QList<QString>& _Messages) {
  qsizetype l_Start = 0;
  for (;;) {
    if (_Kind == TDataType2::Line) {
      const qsizetype l_End = _Text.indexOf('\r', l_Start);
      if (l_End < 0) break;
      _Messages.append(Utf8Between(_Text, l_Start, l_End));
      l_Start = l_End + 1;
    } else if (_Kind == TDataType2::KeyValuePair) {
      const qsizetype l_Open = _Text.indexOf('{', l_Start);
      const qsizetype l_Close = _Text.indexOf('}', l_Start);
      if (l_Open < 0 || l_Close < 0) break;
      _Messages.append(l_Close < l_Open ? QString() : Utf8Between(_Text, l_Open + 1, l_Close));
      l_Start = l_Close + 1;
    } else {
      const qsizetype l_End = _Text.indexOf(c_Ok, l_Start);
      if (l_End < 0) break;
      _Messages.append(Utf8Between(_Text, l_Start, l_End));
      l_Start = l_End + c_Ok.size();
    }
  }
}

// Adds every run a message could be after a loss: for the key-value kind a group may lose
// its start up to an inner "{", so each "{" may open one.
inline void AddPossibleAfterLoss(TDataType2 _Kind, const QByteArray& _Text, QSet<QString>& _Possible) {
  QList<QString> l_Whole;
  AddReferenceCut(_Kind, _Text, l_Whole);
  for (const QString& l_Message : l_Whole) _Possible.insert(l_Message);
  if (_Kind == TDataType2::KeyValuePair) {
    _Possible.insert(QString());
    for (qsizetype l_Open = _Text.indexOf('{'); l_Open >= 0; l_Open = _Text.indexOf('{', l_Open + 1)) {
      const qsizetype l_Close = _Text.indexOf('}', l_Open);
      if (l_Close > l_Open) _Possible.insert(Utf8Between(_Text, l_Open + 1, l_Close));
    }
  }
  if (_Kind == TDataType2::Parenthetical) {
    // The cut picks up again at the first end marker after the loss, and the tail of one
    // marker followed by a message opening with "OK\r\n" reads as a marker too: any marker,
    // overlapping ones included, may start a message.
    for (qsizetype l_Marker = _Text.indexOf(c_Ok); l_Marker >= 0; l_Marker = _Text.indexOf(c_Ok, l_Marker + 1)) {
      const qsizetype l_From = l_Marker + c_Ok.size();
      const qsizetype l_End = _Text.indexOf(c_Ok, l_From);
      if (l_End >= 0) _Possible.insert(Utf8Between(_Text, l_From, l_End));
    }
  }
}

// The frames of one text in the payload stream (24 bytes each), counters from 1.
inline std::vector<TFrame> Frames(uint16_t _Slot, const QByteArray& _Text) {
  uint8_t l_Counter = 1;
  QByteArray l_Stream;
  for (const THIDReport& l_Report : EncodeReports(_Slot, _Text, l_Counter)) {
    const uint8_t* l_Payload = nullptr;
    int l_Count = 0;
    FUZZ_CHECK(ReportPayload(l_Report.data(), l_Payload, l_Count));
    l_Stream.append(reinterpret_cast<const char*>(l_Payload), l_Count);
  }
  FUZZ_CHECK(l_Stream.size() % HIDFrameSize == 0);
  std::vector<TFrame> l_Frames(static_cast<size_t>(l_Stream.size() / HIDFrameSize));
  for (size_t i = 0; i < l_Frames.size(); ++i)
    std::copy_n(l_Stream.constData() + i * HIDFrameSize, HIDFrameSize, l_Frames[i].begin());
  return l_Frames;
}

inline void Run(TDataType2 _Kind, const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);
  THIDSlot l_Slot(c_Slot, _Kind, nullptr);
  QByteArray l_Stream;
  // What the slot may deliver is worked out at the end, only as far as the input needs it.
  QList<QByteArray> l_Texts;
  bool l_Lost = false;
  bool l_Predictable = true;
  qsizetype l_SentBytes = 0;
  while (!l_Input.AtEnd()) {
    const uint8_t l_Control = l_Input.Byte();
    QByteArray l_Text = l_Input.Piece(96);
    // Most texts end as a message of this kind ends.
    if (l_Control & 0x01) l_Text += _Kind == TDataType2::Line ? QByteArray("\r") : _Kind == TDataType2::KeyValuePair ? QByteArray("}") : c_Ok;
    if (l_Text.isEmpty()) continue;
    l_SentBytes += l_Text.size();
    if (_Kind == TDataType2::Parenthetical && l_Text.contains(c_Error)) l_Predictable = false;
    l_Texts += l_Text;
    std::vector<TFrame> l_Frames = Frames(c_Slot, l_Text);
    const size_t l_Damaged = l_Input.Byte() % l_Frames.size();
    // Not the first frame: as every text is numbered from 1, a lost first frame of a text
    // after a one-frame text leaves counters that look whole (no receiver can tell).
    if ((l_Control & 0x02) && l_Damaged > 0) {
      // One frame lost, or its checksum broken: the same to the receiver.
      l_Lost = true;
      if (l_Control & 0x04)
        l_Frames[l_Damaged][HIDFrameCRCOffset] = static_cast<char>(l_Frames[l_Damaged][HIDFrameCRCOffset] ^ 0x5A);
      else
        l_Frames.erase(l_Frames.begin() + static_cast<std::ptrdiff_t>(l_Damaged));
    }
    for (size_t i = 0; i < l_Frames.size(); ++i) {
      if ((l_Control & 0x08) && i == l_Damaged) {
        for (const TFrame& l_Frame : Frames(c_OtherSlot, l_Input.Piece(40)))
          l_Stream.append(l_Frame.data(), HIDFrameSize);
      }
      l_Stream.append(l_Frames[i].data(), HIDFrameSize);
    }
  }
  // Reports of any size up to the payload area, as the device may send them.
  TMessageQueue l_Taken;
  qsizetype l_Pos = 0;
  uint8_t l_Size = 1;
  while (l_Pos < l_Stream.size()) {
    l_Size = static_cast<uint8_t>((l_Size * 37 + _Size) % HIDPayloadSize + 1);
    THIDReport l_Report{};
    l_Report[1] = HIDReportMark;
    const int l_Count = static_cast<int>(std::min<qsizetype>(l_Size, l_Stream.size() - l_Pos));
    l_Report[2] = static_cast<uint8_t>(l_Count);
    std::copy_n(l_Stream.constData() + l_Pos, l_Count, l_Report.begin() + HIDPayloadOffset);
    l_Pos += l_Count;
    const uint8_t* l_Payload = nullptr;
    int l_PayloadCount = 0;
    FUZZ_CHECK(ReportPayload(l_Report.data(), l_Payload, l_PayloadCount));
    FUZZ_CHECK(l_PayloadCount == l_Count);
    l_Slot.ReadDataFromConnection(l_Payload, l_PayloadCount);
  }
  l_Slot.TakeMessages(l_Taken);
  // An error line becomes "#ERROR#n#", with n the module's code as a 32-bit number.
  static const QRegularExpression l_ErrorReply(QStringLiteral("^#ERROR#\\d{1,10}#$"));
  for (const QString& l_Message : l_Taken)
    FUZZ_CHECK(l_Message.size() <= l_SentBytes || l_ErrorReply.match(l_Message).hasMatch());
  if (!l_Predictable) return;
  if (!l_Lost) {
    QList<QString> l_Expected;
    for (const QByteArray& l_Text : l_Texts) AddReferenceCut(_Kind, l_Text, l_Expected);
    // The slot keeps the newest MaxQueuedMessages when nobody takes them in between.
    const qsizetype l_Kept = std::min<qsizetype>(l_Expected.size(), static_cast<qsizetype>(MaxQueuedMessages));
    const qsizetype l_First = l_Expected.size() - l_Kept;
    FUZZ_CHECK(l_Taken.size() == static_cast<size_t>(l_Kept));
    for (size_t i = 0; i < l_Taken.size(); ++i) FUZZ_CHECK(l_Taken[i] == l_Expected[l_First + static_cast<qsizetype>(i)]);
  } else {
    QSet<QString> l_Possible;
    for (const QByteArray& l_Text : l_Texts) AddPossibleAfterLoss(_Kind, l_Text, l_Possible);
    for (const QString& l_Message : l_Taken) FUZZ_CHECK(l_Possible.contains(l_Message));
  }
}

}  // namespace hidfuzz
