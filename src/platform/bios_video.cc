// INT 10h: the video services of the BIOS on an 80 x 25 text screen, working on the same video
// memory that the program may also store to directly.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

#include "image/coding.h"
#include "platform/bios_data_area.h"
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {
namespace {

constexpr int kLastRow = Screen::kRows - 1;
constexpr int kLastColumn = Screen::kColumns - 1;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
using image::kCr;
using image::kLf;

uint8_t PageOf(uint8_t page_register) { return page_register % bda::kDisplayPages; }

}  // namespace

void Machine::Impl::OnCallVideo(Registers& regs) {
  switch (regs.ah()) {
    case 0x02:
      return OnVideoSetCursor(regs);
    case 0x03:
      return OnVideoReadCursor(regs);
    case 0x06:
      return OnVideoScrollUp(regs);
    case kScrollDownFunction:
      return OnVideoScrollDown(regs);
    case 0x09:
      return OnVideoWriteCharAndAttribute(regs);
    case 0x0E:
      return OnVideoTeletype(regs);
    case 0x0F:
      return OnVideoGetMode(regs);
    default:
      ThrowUnsupported(kVideoService, regs.ah());
  }
}

void Machine::Impl::OnVideoSetCursor(Registers& regs) {
  SetCursor(PageOf(regs.bh()), {regs.dh(), regs.dl()});
}

void Machine::Impl::OnVideoReadCursor(Registers& regs) {
  const CursorPos cursor = Cursor(PageOf(regs.bh()));
  regs.set_dh(cursor.row);
  regs.set_dl(cursor.column);
  regs.cx = memory.Read16(bda::kSegment, bda::kCursorShape);
}

void Machine::Impl::OnVideoScrollUp(Registers& regs) {
  ScrollWindow(memory.Read8(bda::kSegment, bda::kActivePage), regs.al(), regs.ch(), regs.cl(),
               regs.dh(), regs.dl(), regs.bh());
}

void Machine::Impl::OnVideoScrollDown(Registers& regs) {
  ScrollWindow(memory.Read8(bda::kSegment, bda::kActivePage), -regs.al(), regs.ch(), regs.cl(),
               regs.dh(), regs.dl(), regs.bh());
}

void Machine::Impl::OnVideoWriteCharAndAttribute(Registers& regs) {
  const uint8_t page = PageOf(regs.bh());
  const CursorPos cursor = Cursor(page);
  // The cells run on from the cursor row by row, as they lie in video memory, and stop at the
  // end of the page.
  const int start = cursor.row * Screen::kColumns + cursor.column;
  const int end = std::min<int>(start + regs.cx, Screen::kRows * Screen::kColumns);
  for (int index = start; index < end; ++index) {
    WriteCell(page, index / Screen::kColumns, index % Screen::kColumns, {regs.al(), regs.bl()});
  }
}

void Machine::Impl::OnVideoTeletype(Registers& regs) { Teletype(PageOf(regs.bh()), regs.al()); }

void Machine::Impl::OnVideoGetMode(Registers& regs) {
  regs.set_al(options.video_mode);
  regs.set_ah(Screen::kColumns);
  regs.set_bh(memory.Read8(bda::kSegment, bda::kActivePage));
}

uint16_t Machine::Impl::VideoSegment() const {
  return options.video_mode == video::kMonochromeMode ? video::kMonochromeSegment
                                                      : video::kColourSegment;
}

namespace {

uint16_t CursorSlot(uint8_t page) {
  return static_cast<uint16_t>(bda::kCursorPositions + 2 * PageOf(page));
}

}  // namespace

Machine::Impl::CursorPos Machine::Impl::Cursor(uint8_t page) const {
  const uint16_t word = memory.Read16(bda::kSegment, CursorSlot(page));
  return {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
}

void Machine::Impl::SetCursor(uint8_t page, CursorPos cursor) {
  memory.Write16(bda::kSegment, CursorSlot(page),
                 static_cast<uint16_t>(cursor.row << 8 | cursor.column));
}

uint16_t Machine::Impl::CellOffset(uint8_t page, int row, int column) {
  return static_cast<uint16_t>(PageOf(page) * video::kPageBytes +
                               (row * Screen::kColumns + column) * 2);
}

Cell Machine::Impl::ReadCell(uint8_t page, int row, int column) const {
  const uint16_t offset = CellOffset(page, row, column);
  return {memory.Read8(VideoSegment(), offset),
          memory.Read8(VideoSegment(), static_cast<uint16_t>(offset + 1))};
}

void Machine::Impl::WriteCell(uint8_t page, int row, int column, Cell cell) {
  const uint16_t offset = CellOffset(page, row, column);
  memory.Write8(VideoSegment(), offset, cell.character);
  memory.Write8(VideoSegment(), static_cast<uint16_t>(offset + 1), cell.attribute);
}

void Machine::Impl::ScrollWindow(uint8_t page, int lines, int top, int left, int bottom, int right,
                                 uint8_t fill) {
  // A window reaching past the screen is cut at its edge, as the BIOS does.
  bottom = std::min(bottom, kLastRow);
  right = std::min(right, kLastColumn);
  if (top > bottom || left > right) {
    return;
  }
  const int height = bottom - top + 1;
  // Rows whose source lies outside the window are blanked, so a count of at least the height
  // blanks it all, as 0 does.
  const int count = lines == 0 ? height : std::abs(lines);
  // Each row of the window is one run of cells in video memory, moved or blanked at once: every
  // full redraw of the viewer begins by blanking its text area.
  const std::span<uint8_t, 0x10000> video = memory.Segment(VideoSegment());
  const auto bytes = static_cast<size_t>(2 * (right - left + 1));
  std::array<uint8_t, 2 * Screen::kColumns> blank_row;
  for (size_t k = 0; k < bytes; k += 2) {
    blank_row[k] = video::kBlankCharacter;
    blank_row[k + 1] = fill;
  }
  for (int step = 0; step < height; ++step) {
    // Scrolling up fills rows from the top, scrolling down from the bottom, so that every row is
    // read before it is overwritten.
    const int row = lines >= 0 ? top + step : bottom - step;
    const int source = lines >= 0 ? row + count : row - count;
    const bool inside = source >= top && source <= bottom;
    std::memcpy(&video[CellOffset(page, row, left)],
                inside ? &video[CellOffset(page, source, left)] : blank_row.data(), bytes);
  }
}

void Machine::Impl::Teletype(uint8_t page, uint8_t character) {
  const CursorPos cursor = Cursor(page);
  int row = std::min<int>(cursor.row, kLastRow);
  int column = std::min<int>(cursor.column, kLastColumn);
  switch (character) {
    case kBell:
      host.Beep();
      return;
    case kBackspace:
      column = std::max(column - 1, 0);
      break;
    case kCr:
      column = 0;
      break;
    case kLf:
      ++row;
      break;
    default:
      WriteCell(page, row, column, {character, ReadCell(page, row, column).attribute});
      if (++column == Screen::kColumns) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row > kLastRow) {
    row = kLastRow;
    // The BIOS blanks the new bottom row in the attribute of the cell the cursor lands on.
    ScrollWindow(page, 1, 0, 0, kLastRow, kLastColumn, ReadCell(page, row, column).attribute);
  }
  SetCursor(page, {static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
}

void Machine::Impl::ConsoleWrite(uint8_t character) {
  constexpr uint8_t kTab = 0x09;
  constexpr int kTabStop = 8;
  const uint8_t page = memory.Read8(bda::kSegment, bda::kActivePage);
  if (character != kTab) {
    Teletype(page, character);
    return;
  }
  do {
    Teletype(page, ' ');
  } while (Cursor(page).column % kTabStop != 0);
}

void Machine::Impl::ResetVideo() {
  const bool monochrome = options.video_mode == video::kMonochromeMode;
  memory.Write16(bda::kSegment, bda::kEquipment, monochrome ? 0x0030 : 0x0020);
  memory.Write8(bda::kSegment, bda::kVideoMode, options.video_mode);
  memory.Write16(bda::kSegment, bda::kVideoColumns, Screen::kColumns);
  memory.Write16(bda::kSegment, bda::kVideoPageSize, video::kPageBytes);
  memory.Write16(bda::kSegment, bda::kVideoPageStart, 0);
  for (int page = 0; page < bda::kDisplayPages; ++page) {
    SetCursor(static_cast<uint8_t>(page), {0, 0});
  }
  memory.Write16(bda::kSegment, bda::kCursorShape, monochrome ? 0x0B0C : 0x0607);
  memory.Write8(bda::kSegment, bda::kActivePage, 0);
  memory.Write16(bda::kSegment, bda::kCrtControllerPort, monochrome ? 0x03B4 : 0x03D4);
  memory.Write8(bda::kSegment, bda::kVideoRowsMinusOne, kLastRow);
  memory.Write16(bda::kSegment, bda::kCharacterHeight, monochrome ? 14 : 8);
  // A mode set leaves every page blank: the monochrome adapter has one, the colour one eight.
  const int pages = monochrome ? 1 : bda::kDisplayPages;
  const auto video_memory = memory.Segment(VideoSegment());
  for (int page = 0; page < pages; ++page) {
    const auto cells = video_memory.subspan(CellOffset(static_cast<uint8_t>(page), 0, 0),
                                            Screen::kRows * Screen::kColumns * 2);
    for (size_t byte = 0; byte < cells.size(); byte += 2) {
      cells[byte] = video::kBlankCharacter;
      cells[byte + 1] = video::kDefaultAttribute;
    }
  }
}

}  // namespace docshow::platform
