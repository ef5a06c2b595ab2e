// Named, typed access to the program's 64 KB segment while it runs.
//
// The viewer keeps all of its state in the segment, at the offsets of layout.h: this class reads
// and writes those bytes in place and holds no copy of any of them. It is a view: it does not own
// the memory, which belongs to the emulated PC.
#pragma once

#include <cstdint>
#include <span>

#include "image/coding.h"
#include "image/layout.h"

namespace docshow::image {

class ProgramSegment {
 public:
  static constexpr uint32_t kSize = 0x10000;

  explicit ProgramSegment(std::span<uint8_t, kSize> bytes) : bytes_(bytes) {}

  // Raw access; offsets wrap inside the segment as 8086 addressing does.
  uint8_t Byte(uint16_t offset) const { return bytes_[offset]; }
  void SetByte(uint16_t offset, uint8_t value) { bytes_[offset] = value; }
  // The bytes from `offset` up to `end` (at most kSize), to read a run of them at once.
  std::span<const uint8_t> Bytes(uint16_t offset, uint32_t end) const {
    return std::span<const uint8_t>(bytes_).subspan(offset, end - offset);
  }
  uint16_t Word(uint16_t offset) const {
    return WordOf(bytes_[offset], bytes_[static_cast<uint16_t>(offset + 1)]);
  }
  void SetWord(uint16_t offset, uint16_t value) {
    bytes_[offset] = LowByte(value);
    bytes_[static_cast<uint16_t>(offset + 1)] = HighByte(value);
  }

  // Video output state.
  uint16_t VideoSegment() const { return Word(kVideoSegment); }
  void SetVideoSegment(uint16_t v) { SetWord(kVideoSegment, v); }
  uint16_t CrtStatusPort() const { return Word(kCrtStatusPort); }
  void SetCrtStatusPort(uint16_t v) { SetWord(kCrtStatusPort, v); }
  uint16_t VideoCell() const { return Word(kVideoCell); }
  void SetVideoCell(uint16_t v) { SetWord(kVideoCell, v); }
  uint8_t DirectVideo() const { return Byte(kDirectVideo); }
  void SetDirectVideo(uint8_t v) { SetByte(kDirectVideo, v); }

  // Requests left by embedded commands, and the mode bytes.
  uint8_t AutoScrollRequest() const { return Byte(kAutoScrollRequest); }
  void SetAutoScrollRequest(uint8_t v) { SetByte(kAutoScrollRequest, v); }
  uint8_t QuitRequest() const { return Byte(kQuitRequest); }
  void SetQuitRequest(uint8_t v) { SetByte(kQuitRequest, v); }
  uint8_t HiddenText() const { return Byte(kHiddenText); }
  void SetHiddenText(uint8_t v) { SetByte(kHiddenText, v); }
  uint8_t PendingLabel() const { return Byte(kPendingLabel); }
  void SetPendingLabel(uint8_t v) { SetByte(kPendingLabel, v); }
  uint8_t KeyboardLock() const { return Byte(kKeyboardLock); }
  void SetKeyboardLock(uint8_t v) { SetByte(kKeyboardLock, v); }
  uint8_t ScrollDirection() const { return Byte(kScrollDirection); }
  void SetScrollDirection(uint8_t v) { SetByte(kScrollDirection, v); }
  uint8_t InsertMode() const { return Byte(kInsertMode); }
  void SetInsertMode(uint8_t v) { SetByte(kInsertMode, v); }
  uint8_t CurrentAttribute() const { return Byte(kCurrentAttribute); }
  void SetCurrentAttribute(uint8_t v) { SetByte(kCurrentAttribute, v); }

  // The view position. Both are signed: commands compare them as signed 16-bit numbers.
  int16_t TopLine() const { return static_cast<int16_t>(Word(kTopLine)); }
  void SetTopLine(int16_t v) { SetWord(kTopLine, static_cast<uint16_t>(v)); }
  int16_t LeftOffset() const { return static_cast<int16_t>(Word(kLeftOffset)); }
  void SetLeftOffset(int16_t v) { SetWord(kLeftOffset, static_cast<uint16_t>(v)); }
  uint16_t DrawRow() const { return Word(kDrawRow); }
  void SetDrawRow(uint16_t v) { SetWord(kDrawRow, v); }

  // The watch over chains of restarts (render/restart_watch.h).
  uint16_t RestartCount() const { return Word(kRestartCount); }
  void SetRestartCount(uint16_t v) { SetWord(kRestartCount, v); }
  uint16_t RestartPeriod() const { return Word(kRestartPeriod); }
  void SetRestartPeriod(uint16_t v) { SetWord(kRestartPeriod, v); }
  // Every look at the keyboard starts the watch afresh (restart_watch.h says which looks count).
  void ResetRestartWatch() { SetRestartPeriod(0); }

  uint16_t SearchLength() const { return Word(kSearchLength); }
  void SetSearchLength(uint16_t v) { SetWord(kSearchLength, v); }

  // The document: the size words and the LineTable. Only ever read.
  uint16_t TextLength() const { return Word(kTextLength); }
  uint16_t LineTableCount() const { return Word(kLineTableCount); }
  uint16_t LineTableOffset() const { return Word(kLineTableOffset); }
  // Start of line k; k = LineTableCount() - 1 gives the end of the text.
  uint16_t LineStart(uint16_t k) const {
    return Word(static_cast<uint16_t>(LineTableOffset() + 2 * k));
  }
  // The offset just past the LineTable, where the file's load image ends (may be 0x10000).
  uint32_t ImageEnd() const { return uint32_t{LineTableOffset()} + 2u * LineTableCount(); }

  // TitleField, StatusTemplate and the InputFields are changed in place through Byte/SetByte at
  // their layout offsets.

 private:
  std::span<uint8_t, kSize> bytes_;
};

}  // namespace docshow::image
