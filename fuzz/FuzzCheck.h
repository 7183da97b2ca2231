#pragma once
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property of a fuzz target that failed: printed, then abort() so libFuzzer saves the input.
#define FUZZ_CHECK(_Condition)                                                              \
  do {                                                                                      \
    if (!(_Condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #_Condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)

// Reads a fuzz input piece by piece; past the end every read gives zero or an empty piece,
// so a target never needs to check the length itself.
class TFuzzInput {
public:
  TFuzzInput(const uint8_t* _Data, size_t _Size) : m_Data(_Data), m_Size(_Size) {}

  bool AtEnd() const { return m_Pos >= m_Size; }
  uint8_t Byte() { return AtEnd() ? 0 : m_Data[m_Pos++]; }
  // Up to _Count bytes (fewer at the end).
  QByteArray Bytes(size_t _Count) {
    const size_t l_Count = std::min(_Count, m_Size - std::min(m_Pos, m_Size));
    QByteArray l_Bytes(reinterpret_cast<const char*>(m_Data + m_Pos), static_cast<qsizetype>(l_Count));
    m_Pos += l_Count;
    return l_Bytes;
  }
  // A piece whose length is the next byte modulo _Modulo.
  QByteArray Piece(int _Modulo) { return Bytes(Byte() % _Modulo); }
  QByteArray Rest() { return Bytes(m_Size); }

private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
};
