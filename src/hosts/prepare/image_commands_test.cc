// The make, check and extract commands, run as the docshow program is run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image/format.h"
#include "image/layout.h"
#include "test_support/command_test.h"

namespace {

using ImageCommandsTest = docshow::testing::CommandTest;
using docshow::testing::Outcome;

// Takes one text through make, check and extract. It mixes what make has to settle: characters
// outside ASCII, a tab, an LF end beside a CRLF end, and a last line with no end at all. The
// explicit title matters later, when two images are compared byte for byte.
TEST_F(ImageCommandsTest, MakeCheckExtractRoundTrip) {
  Write("notes.txt", "Café ╔══╗\n\tindented ░▒▓\r\nlast line without its end");
  Outcome make = Docshow("make notes.txt -o NOTES.EXE --title 'Tëst notes'");
  ASSERT_EQ(make.exit_code, 0) << make.err;
  // An exit code of 0 is not enough here, because make can succeed and still print warnings. The
  // accent and the box characters must not set off the one about the text's encoding.
  EXPECT_EQ(make.err, "");

  Outcome check = Docshow("check NOTES.EXE");
  ASSERT_EQ(check.exit_code, 0) << check.err;
  EXPECT_NE(check.out.find("title:      Tëst notes\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("in 3 lines"), std::string::npos) << check.out;

  // The tab stands at the start of its line, so it becomes eight spaces; both kinds of line end
  // come out as a plain line feed, and the last line gains the end it lacked.
  const std::string expected = "Café ╔══╗\n        indented ░▒▓\nlast line without its end\n";
  Outcome extract = Docshow("extract NOTES.EXE -o back.txt");
  ASSERT_EQ(extract.exit_code, 0) << extract.err;
  EXPECT_EQ(Read("back.txt"), expected);
  Outcome to_stdout = Docshow("extract NOTES.EXE");
  EXPECT_EQ(to_stdout.out, expected);
  // With --raw the same document comes out as PC bytes: é is 82h, ╔ is C9h and ░ is B0h, with CRLF
  // after each line in place of the line feed that the UTF-8 output has.
  Outcome raw = Docshow("extract NOTES.EXE --raw");
  EXPECT_EQ(raw.out,
            "Caf\x82 \xC9\xCD\xCD\xBB\r\n        indented \xB0\xB1\xB2\r\n"
            "last line without its end\r\n");

  // The text that came out makes the very same image again.
  ASSERT_EQ(Docshow("make back.txt -o AGAIN.EXE --title 'Tëst notes'").exit_code, 0);
  // Equality of the whole files means that nothing in an image may depend on the time or on the
  // name of the text. The title has to be given in both runs, since by default it comes from the
  // text's file name, which differs here.
  EXPECT_EQ(Read("AGAIN.EXE"), Read("NOTES.EXE"));
}

// Bytes below 20h and 7Fh are control codes in most encodings, yet have glyphs on the PC. The test
// needs the UTF-8 spelling and the raw byte to reach the same document and to come out as the
// glyph.
TEST_F(ImageCommandsTest, ThePcSymbolsGoInAndComeBackOutAsGlyphs) {
  // Every control byte the PC shows as a symbol, written in UTF-8 and as raw bytes; ~~ is a tilde.
  std::string symbols;
  // The order has to match the bytes of raw.txt one for one: ☺ is 01h, ◘ is 08h, ♂ is 0Bh, ► is
  // 10h and ⌂ is 7Fh, 29 in all. The bytes 00h, 09h, 0Ah and 0Dh are left out of both.
  for (const char* glyph :
       {"☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "♂", "♀", "♫", "☼", "►", "◄", "↕",
        "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", "⌂"}) {
    symbols += glyph;
  }
  Write("symbols.txt", symbols + " ~~\n");
  Write("raw.txt",
        "\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16"
        "\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F ~~\n");
  ASSERT_EQ(Docshow("make symbols.txt -o S.EXE --title s").exit_code, 0);
  ASSERT_EQ(Docshow("make raw.txt -o R.EXE --title s").exit_code, 0);
  // Both images are made with the title "s", because the default titles, symbols.txt and raw.txt,
  // would make them differ even when their texts agree.
  EXPECT_EQ(Read("S.EXE"), Read("R.EXE"));
  EXPECT_EQ(Docshow("extract R.EXE -o back.txt").exit_code, 0);
  EXPECT_EQ(Read("back.txt"), symbols + " ~~\n");
  ASSERT_EQ(Docshow("make back.txt -o AGAIN.EXE --title s").exit_code, 0);
  EXPECT_EQ(Read("AGAIN.EXE"), Read("R.EXE"));

  // ♪ is the glyph of byte 0Dh. Storing it would split the line, so make refuses it, where the
  // other glyphs above are taken.
  Write("cr.txt", "a♪\n");
  const Outcome refused = Docshow("make cr.txt -o CR.EXE");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("'♪' is the PC's carriage return, which ends a line"),
            std::string::npos)
      << refused.err;
}

// The same bytes mean different things as ANSI art and as text. The extension chooses by default,
// and --from overrules it in both directions.
TEST_F(ImageCommandsTest, AnsiArtIsChosenByItsExtensionOrByFrom) {
  const std::string art = "\x1B[31mhi~\r\n";
  Write("ART.ANS", art);
  Write("art.txt", art);
  // As art, ESC[31m is ANSI red, which becomes the PC attribute 04h (red on black), written ~04,
  // and the tilde is doubled so that it cannot start a code. As text, the ESC byte is the PC's ←
  // glyph, the rest is ordinary characters, and a tilde at the line's end stays single.
  const struct {
    const char* args;
    const char* text;
  } cases[] = {
      {"make ART.ANS -o A.EXE", "~04hi~~\n"},
      {"make art.txt -o A.EXE --from ansi", "~04hi~~\n"},
      {"make ART.ANS -o A.EXE --from text", "←[31mhi~\n"},
  };
  for (const auto& c : cases) {
    const Outcome make = Docshow(c.args);
    ASSERT_EQ(make.exit_code, 0) << c.args << ": " << make.err;
    EXPECT_EQ(Docshow("extract A.EXE").out, c.text) << c.args;
  }
  EXPECT_EQ(Docshow("lint ART.ANS").exit_code, 0);
}

// Each case names the encoding that its bytes are in and expects the extracted UTF-8. The images
// are made with --translit because the PC set has no curly quotes, which the cp1252 case holds as
// 93h and 94h.
TEST_F(ImageCommandsTest, EncodingReadsTheTextInItsCharacterSet) {
  // A hex escape takes in as many hex digits as follow it, so \xDC must stand in a literal apart
  // from the b of "bung". The utf-8 case starts with a byte order mark, which must not reach the
  // document.
  const struct {
    const char* encoding;
    std::string text;
    std::string extracted;
  } cases[] = {
      {"latin1",
       "Caf\xE9 cr\xE8me, \xDC"
       "bung\n",
       "Café crème, Übung\n"},
      {"cp1252", "na\xEFve \x93quoted\x94 \xB1\n", "naïve \"quoted\" ±\n"},
      {"cp850", "\x82t\x82 \xE1\n", "été ß\n"},
      {"utf-8", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\n", "été\n"},
      {"cp437", "\xC9\xCD\xBB \x01\n", "╔═╗ ☺\n"},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.text);
    const Outcome make =
        Docshow(std::string("make t.txt -o T.EXE --translit --encoding ") + c.encoding);
    ASSERT_EQ(make.exit_code, 0) << c.encoding << ": " << make.err;
    EXPECT_EQ(make.err, "") << c.encoding;
    EXPECT_EQ(Docshow("extract T.EXE").out, c.extracted) << c.encoding;
  }
}

// Almost any byte is a valid PC character, so a Latin text is made without an error but shows
// wrong letters. The warning works from how the bytes sit among letters, and it must stay away
// from real PC text.
TEST_F(ImageCommandsTest, ALatinTextReadAsPcCharactersIsWarnedOf) {
  // In the first case E9h is the seventh character of its line, Θ on the PC and é in Latin-1; the
  // second line's E8h gets no warning of its own. The second case also holds 93h and 94h, which
  // are quotes in Windows-1252 but control codes in Latin-1, so the other encoding is proposed.
  // The last case has Ω after "10k", µ in "5µs" and ² after m, which are sensible as PC
  // characters.
  const struct {
    std::string text;
    std::string warning;  // empty: none
  } cases[] = {
      {"Le Caf\xE9\ncr\xE8me\n",
       "t.txt:1:7: warning: \"CafΘ\" reads as the PC's characters (code page 437) here: the "
       "text may be Latin-1 [-Wencoding]\n"
       "t.txt:1:7: note: --encoding latin1 reads it as \"Café\"\n"},
      {"Stra\xDF"
       "e \x93x\x94\n",
       "t.txt:1:5: warning: \"Stra▀e\" reads as the PC's characters (code page 437) here: the "
       "text may be Windows-1252 [-Wencoding]\n"
       "t.txt:1:5: note: --encoding cp1252 reads it as \"Straße\"\n"},
      // PC text as it is meant: box lines beside words, units, accents of its own.
      {"\xB3Name\xB3 10k\xEA 5\xE6s m\xFD \x82t\x82 \xC9\xCD\xBB\n", ""},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.text);
    // --no-caret leaves just the message lines, so that the whole output can be compared with the
    // expected text.
    const Outcome make = Docshow("make t.txt -o T.EXE --no-caret");
    EXPECT_EQ(make.exit_code, 0) << make.err;
    EXPECT_EQ(make.err, c.warning);
    // lint gives the same words as make but on standard output, and its exit code is 1 when it has
    // a finding; for make a warning leaves the exit code at 0.
    const Outcome lint = Docshow("lint t.txt --no-caret");
    EXPECT_EQ(lint.out, c.warning);
    EXPECT_EQ(lint.exit_code, c.warning.empty() ? 0 : 1);
  }
  // Read as it is written, the warning goes.
  Write("t.txt", cases[0].text);
  EXPECT_EQ(Docshow("lint t.txt --encoding latin1").out, "");
}

// Separates failures that lie in the file (exit code 1, with line and column) from those of the
// command line (exit code 2, with a pointer to the help), across the commands that take
// --encoding.
TEST_F(ImageCommandsTest, EncodingErrorsNameThePlace) {
  Write("t.txt", "fine\nCaf\xE9\n");
  Write("ART.ANS", "art\n");
  // A byte the encoding lacks is the file's fault; a name iconv does not know, or an encoding for
  // ANSI art, is the command line's, wherever the option stands.
  const std::string art =
      "--encoding: ANSI art (ART.ANS) is in the PC's characters, and is read as they are";
  const std::string klingon =
      "--encoding: 'klingon' is no character set iconv knows (iconv -l lists them)";
  // Some cases are repeated with --encoding before the text's name. Whether the text is ANSI art
  // is not known at that point, so the option can be judged only once the whole command line has
  // been read. In the first case E9h opens a longer UTF-8 sequence, but a line feed follows it,
  // hence the complaint at 2:4.
  const struct {
    std::string args;
    int exit_code;
    std::string error;
  } cases[] = {
      {"make t.txt -o T.EXE --encoding utf-8", 1,
       "docshow make: t.txt:2:4: byte E9h is no character of utf-8\n"},
      {"make t.txt -o T.EXE --encoding klingon", 2,
       "docshow make: " + klingon + " (see docshow make --help)\n"},
      {"make --encoding klingon t.txt -o T.EXE", 2,
       "docshow make: " + klingon + " (see docshow make --help)\n"},
      {"lint t.txt --encoding klingon", 2,
       "docshow lint: " + klingon + " (see docshow lint --help)\n"},
      {"play t.txt --encoding klingon", 2,
       "docshow play: " + klingon + " (see docshow play --help)\n"},
      {"make ART.ANS -o T.EXE --encoding latin1", 2,
       "docshow make: " + art + " (see docshow make --help)\n"},
      {"make --encoding latin1 ART.ANS -o T.EXE", 2,
       "docshow make: " + art + " (see docshow make --help)\n"},
      {"make t.txt --from ansi -o T.EXE --encoding cp1252", 2,
       "docshow make: --encoding: ANSI art (--from ansi) is in the PC's characters, and is read "
       "as they are (see docshow make --help)\n"},
      {"lint ART.ANS --encoding latin1", 2,
       "docshow lint: " + art + " (see docshow lint --help)\n"},
      {"shot ART.ANS -o A.png --encoding latin1", 2,
       "docshow shot: " + art + " (see docshow shot --help)\n"},
      {"view ART.ANS --encoding latin1", 2,
       "docshow view: " + art + " (see docshow view --help)\n"},
  };
  for (const auto& c : cases) {
    const Outcome make = Docshow(c.args);
    EXPECT_EQ(make.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(make.err, c.error) << c.args;
    // The two counts are added so that one check covers the image of make and the picture of shot:
    // a sum of 0 means that neither was written.
    EXPECT_EQ(Files().count("T.EXE") + Files().count("A.png"), 0u) << c.args;
  }
  // Undecodable text yields nothing on lint's standard output, where its findings go.
  EXPECT_EQ(Docshow("lint t.txt --encoding utf-8").out, "");
}

TEST_F(ImageCommandsTest, TranslitStandsInForCharactersWithoutAPcGlyph) {
  const struct {
    const char* character;
    const char* stand_in;
  } cases[] = {
      {"–", "-"}, {"—", "-"},   {"…", "..."},  {"“", "\""},  {"”", "\""},          {"‘", "'"},
      {"’", "'"}, {"€", "EUR"}, {"™", "(TM)"}, {"©", "(C)"}, {"\u00A0", "\u00A0"},
  };
  for (const auto& c : cases) {
    Write("t.txt", std::string("x ") + c.character + "\n");
    const Outcome refused = Docshow("make t.txt -o T.EXE");
    if (std::string(c.character) != "\u00A0") {  // the PC has a no-break space of its own
      EXPECT_EQ(refused.exit_code, 1) << c.character;
      EXPECT_NE(refused.err.find("--translit writes it as '" + std::string(c.stand_in) + "'"),
                std::string::npos)
          << refused.err;
      EXPECT_EQ(Docshow("lint t.txt --translit --no-caret").out,
                "t.txt:1:3: note: '" + std::string(c.character) + "' is written as '" + c.stand_in +
                    "' (--translit) [-Wconversion]\n");
    }
    ASSERT_EQ(Docshow("make t.txt -o T.EXE --translit").exit_code, 0) << c.character;
    EXPECT_EQ(Docshow("extract T.EXE").out, std::string("x ") + c.stand_in + "\n");
  }
  Write("t.txt", "snow ☃\n");
  const Outcome none = Docshow("make t.txt -o T.EXE --translit");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("nor has --translit a stand-in for it"), std::string::npos) << none.err;
  // The title bar is PC characters too: --translit, before or after --title, stands in for its
  // characters as well, a tilde as the title shows it (no code starts in a title); without
  // --translit, or with no stand-in, the title is a wrong command line that names the stand-in.
  Write("t.txt", "hours\n");
  // The order of --title and --translit must not matter, so the title is converted after both are
  // known. In 'Price €' the euro sign is the seventh character, which is the column the error
  // names. The small tilde U+02DC becomes one tilde, not the doubled one that a text needs.
  const struct {
    const char* args;
    int exit_code;
    const char* said;  // the title, or the error's words
  } titles[] = {
      {"--title 'Price €' --translit", 0, "Price EUR"},
      {"--translit --title 'Price €'", 0, "Price EUR"},
      {"--title '“Hours” – ™' --translit", 0, "\"Hours\" - (TM)"},
      {"--title 'a\u02DCb' --translit", 0, "a~b"},
      {"--title 'Price €'", 2,
       "--title: column 7: U+20AC '€' has no character in the PC character set (code page 437); "
       "--translit writes it as 'EUR' (see docshow make --help)"},
      {"--title 'snow ☃' --translit", 2, "nor has --translit a stand-in for it"},
      {"--title '€' --translit=false", 2, "--translit writes it as 'EUR'"},
  };
  for (const auto& c : titles) {
    // Without this, a case whose make failed could pass its title check on the image that an
    // earlier case left behind.
    std::filesystem::remove(Path("T.EXE"));
    const Outcome make = Docshow(std::string("make t.txt -o T.EXE ") + c.args);
    EXPECT_EQ(make.exit_code, c.exit_code) << c.args << ": " << make.err;
    if (c.exit_code == 0) {
      EXPECT_NE(Docshow("check T.EXE").out.find(std::string("title:      ") + c.said + "\n"),
                std::string::npos)
          << c.args;
    } else {
      EXPECT_NE(make.err.find(c.said), std::string::npos) << c.args << ": " << make.err;
    }
  }
  // The stand-in counts towards the 80 columns.
  const auto title_of = [](int xs) { return "--title '" + std::string(xs, 'x') + "€' --translit"; };
  EXPECT_EQ(Docshow("make t.txt -o T.EXE " + title_of(77)).exit_code, 0);
  EXPECT_NE(Docshow("make t.txt -o T.EXE " + title_of(78))
                .err.find("--title: it is 81 characters; the title bar holds 80"),
            std::string::npos);
}

// An attribute's first hex digit is the background and its second the foreground. 1Eh is bright
// yellow on blue, 1;33;44 in ANSI, and 4Fh is bright white on red, 1;37;41; red and blue have
// swapped numbers between the two systems.
TEST_F(ImageCommandsTest, ExtractAnsiWritesTheDocumentInItsColours) {
  Write("c.txt", "~1EWarm ~4Fred\n→ ~~\n");
  ASSERT_EQ(Docshow("make c.txt -o C.EXE").exit_code, 0);
  const Outcome ansi = Docshow("extract --ansi C.EXE");
  EXPECT_EQ(ansi.exit_code, 0) << ansi.err;
  // The colour set by ~4F runs on into the second line, so it is written again there: each line
  // ends with a reset and starts with its full colour. The doubled tilde comes out as one, since
  // ANSI output has no tilde codes to protect.
  EXPECT_EQ(ansi.out,
            "\x1B[0;1;33;44mWarm \x1B[0;1;37;41mred\x1B[0m\n"
            "\x1B[0;1;37;41m→ ~\x1B[0m\n");
  const Outcome both = Docshow("extract --ansi --raw C.EXE");
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_NE(both.err.find("--raw and --ansi cannot be given together"), std::string::npos)
      << both.err;
}

// With --keep-tabs the tab is stored as it is. Otherwise it is filled with spaces up to the next
// tab stop: at width 4 the a takes the first column and three spaces reach the stop, not four.
TEST_F(ImageCommandsTest, KeptTabsComeBackOut) {
  Write("t.txt", "a\tb\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE --keep-tabs").exit_code, 0);
  EXPECT_EQ(Docshow("extract T.EXE").out, "a\tb\n");
  ASSERT_EQ(Docshow("make t.txt -o T4.EXE --tab-width 4").exit_code, 0);
  EXPECT_EQ(Docshow("extract T4.EXE").out, "a   b\n");
}

TEST_F(ImageCommandsTest, TitleDefaultsToTheTextFilesName) {
  Write("readme.txt", "hello\n");
  ASSERT_EQ(Docshow("make readme.txt -o R.EXE").exit_code, 0);
  EXPECT_NE(Docshow("check R.EXE").out.find("title:      readme.txt\n"), std::string::npos);
}

// Checks the notice by its place in the file as well as by its words. Its lines get CRLF ends in
// the banner, although notice.txt has plain line feeds.
TEST_F(ImageCommandsTest, NoticeGoesIntoTheBanner) {
  Write("t.txt", "hello\n");
  Write("notice.txt", "Owned by Ann Example.\nAll rights reserved.\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE --notice notice.txt").exit_code, 0);
  const std::string image = Read("T.EXE");
  // The banner fills the 388 bytes from offset 4Eh, which puts the byte after it at 1D2h.
  // Inserting a notice must not move that boundary.
  const std::string banner = image.substr(0x4E, 388);
  EXPECT_NE(banner.find("\r\nOwned by Ann Example.\r\nAll rights reserved.\r\n\n"),
            std::string::npos)
      << banner;
  // 1Ah is the DOS end-of-file character, at which the TYPE command stops, so the banner can be
  // read without the program bytes behind it.
  EXPECT_EQ(image[0x4E + 388], '\x1A');
  // The check must accept an image whose banner carries a notice of the user's own, and not report
  // those bytes as changed.
  EXPECT_EQ(Docshow("check T.EXE").exit_code, 0);
}

TEST_F(ImageCommandsTest, HelpDescribesEveryOption) {
  // The space after --no-caret is part of what is looked for, so a longer option name that merely
  // begins the same way does not satisfy the case.
  const struct {
    const char* args;
    std::vector<std::string> mentions;
  } cases[] = {
      {"--help", {"make", "check", "extract"}},
      {"make --help",
       {"TEXT", "--output", "--title", "--notice", "--keep-tabs", "--tab-width", "--no-caret ",
        "not for ANSI art"}},
      {"check --help", {"IMAGE"}},
      {"extract --help", {"IMAGE", "--output", "--raw"}},
  };
  for (const auto& c : cases) {
    Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.args;
    for (const std::string& word : c.mentions) {
      EXPECT_NE(run.out.find(word), std::string::npos) << c.args << " does not mention " << word;
    }
  }
}

// Runs failing command lines against one fixed set of files and holds each to the same form: the
// right exit code, one line with the expected start and words, and no file added or removed.
TEST_F(ImageCommandsTest, ErrorsAreOneLineAndWriteNothing) {
  Write("t.txt", "hello\n");
  Write("six.txt", "1\n2\n3\n4\n5\n6\n");
  Write("broken.exe", "MZ but nothing else");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0);
  // A wrong command line exits with 2, any other failure with 1. (What is wrong in the text
  // itself make reports as lint does: see the lint tests.)
  const struct {
    std::string args;
    int exit_code;
    const char* says;
  } cases[] = {
      {"make missing.txt -o OUT.EXE", 1, "cannot read missing.txt: No such file or directory"},
      {"make t.txt -o OUT.EXE --bogus", 2, "--bogus"},
      {"make t.txt", 2, "--output"},
      {"make t.txt -o OUT.EXE --title " + std::string(81, 'T'), 2,
       "--title: it is 81 characters; the title bar holds 80"},
      {"make t.txt -o OUT.EXE --title 'price: 5 €'", 2, "--title: column 10: U+20AC"},
      {"make t.txt -o OUT.EXE --notice six.txt", 1, "the notice has 6 lines"},
      {"make t.txt -o OUT.EXE --notice missing.txt", 1, "cannot read missing.txt"},
      {"make t.txt -o OUT.EXE --keep-tabs --tab-width 4", 2, "--tab-width"},
      {"make t.txt -o OUT.EXE --tab-width 0", 2, "--tab-width: '0' is not a number from 1 to 80"},
      {"make t.txt -o OUT.EXE --from mardown", 2, "--from: 'mardown' is none of text, ansi"},
      {"make t.txt -o missing/OUT.EXE", 1, "cannot write missing/OUT.EXE"},
      // make takes a text only: a file that starts with MZ is an image or another DOS program.
      {"make T.EXE -o OUT.EXE", 1,
       "T.EXE is a document image (made already), not a text: docshow extract T.EXE -o TEXT "
       "gives its text"},
      {"make broken.exe -o OUT.EXE", 1,
       "broken.exe is a DOS program, not a text, and not a document image to take a text from: "
       "truncated"},
      {"check missing.exe", 1, "cannot read missing.exe"},
      {"check t.txt", 1, "t.txt is a text, not a document image: docshow lint t.txt checks a text"},
      {"extract t.txt", 1, "t.txt is a text, not a document image: it is the text itself"},
      {"check broken.exe", 1, "truncated"},
      {"check", 2, "IMAGE is missing (see docshow check --help)"},
      {"extract broken.exe -o OUT.EXE", 1, "truncated"},
      {"", 2, "no command given"},
      {"bogus", 2, "unknown command 'bogus'"},
  };
  // Taken after T.EXE has been made, so that the image which some cases read counts among the
  // files that belong here.
  const std::set<std::string> files_before = Files();
  for (const auto& c : cases) {
    Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    // A message for the user must not carry a source file's path, as the report of an internal
    // failure might.
    EXPECT_EQ(run.err.find("/src/"), std::string::npos) << c.args << ": " << run.err;
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the expected text.
    EXPECT_EQ(run.err.rfind(docshow::testing::MessageStart(c.args), 0), 0u)
        << c.args << ": " << run.err;
    // The first line feed must also be the last character. For an empty message both sides are
    // npos and compare equal, so it is the search for the words below that demands a message.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args << ": not one line: " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    // This compares names, not contents, after each case, so a leftover is blamed on the command
    // that made it.
    EXPECT_EQ(Files(), files_before) << c.args << " left a file behind";
  }
  // The command that make's refusal of an image names gives the image's text.
  ASSERT_EQ(Docshow("extract T.EXE -o TEXT").exit_code, 0);
  EXPECT_EQ(Read("TEXT"), "hello\n");
}

// A reader looks for a changed byte in the file: check names it by its place in the file, where
// the byte check says it found is, not by its place in the program's memory.
TEST_F(ImageCommandsTest, CheckNamesTheFileOffsetOfAChangedByte) {
  namespace image = docshow::image;
  Write("t.txt", "hello\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0);
  const std::string made = Read("T.EXE");
  // The cases spread over the stub, two separate code regions and two data fields. The constants
  // are places in the segment, and each case changes a byte inside its field, not always the
  // first.
  const struct {
    const char* field;
    uint32_t in_memory;  // the changed byte's offset in the program's segment
  } cases[] = {
      {"EntryStub", image::kEntryStub},
      {"viewer code", image::kCodeRegions[0].start + 0x2C},  // byte 0x0258 of the file
      {"viewer code", image::kCodeRegions[1].start + 10},
      {"CommandTable", image::kCommandTable + 1},
      {"StatusTemplate", image::kStatusTemplate + 5},
  };
  // The number written in hex after `marker` in `message`; none when the marker is missing.
  const auto hex_after = [](const std::string& message,
                            const std::string& marker) -> std::optional<unsigned long> {
    // The markers end in 0x, so the number starts right after them and stoul stops at the first
    // character that is no hex digit. An absent marker gives nullopt, which lets the test fail
    // with the message shown instead of an exception.
    const size_t at = message.find(marker);
    if (at == std::string::npos) {
      return std::nullopt;
    }
    return std::stoul(message.substr(at + marker.size()), nullptr, 16);
  };
  for (const auto& c : cases) {
    // Subtracting the constant turns a place in the segment into a place in the file. The two
    // differ, so a message that gave the memory offset would fail the comparison with `at`.
    const uint32_t at = c.in_memory - image::kFileToSegment;
    std::string altered = made;
    // XOR with a value other than zero always changes the byte, so the case works whatever the
    // image holds there.
    altered[at] = static_cast<char>(altered[at] ^ 0x5A);
    Write("ALT.EXE", altered);
    const Outcome check = Docshow("check ALT.EXE");
    EXPECT_EQ(check.exit_code, 1) << c.field;
    EXPECT_NE(check.err.find(std::string("in ") + c.field + " (0x"), std::string::npos)
        << check.err;
    EXPECT_NE(check.err.find(" in memory): byte 0x"), std::string::npos) << check.err;
    // The message holds several hex numbers, the memory address among them. Each marker includes
    // enough of the words around it to pick out one: the file offset, the byte found and the byte
    // expected.
    const std::optional<unsigned long> named = hex_after(check.err, "): byte 0x");
    const std::optional<unsigned long> value = hex_after(check.err, " of the file is 0x");
    const std::optional<unsigned long> wanted = hex_after(check.err, ", should be 0x");
    // Stops the test before an absent number is dereferenced below.
    ASSERT_TRUE(named && value && wanted) << check.err;
    EXPECT_EQ(*named, at) << check.err;
    // The offset from the message is used as an index next, so one past the end of the file must
    // end the test here.
    ASSERT_LT(*named, altered.size()) << check.err;
    // The file holds the value named at the place named; the value it should be is docshow's.
    EXPECT_EQ(*value, static_cast<uint8_t>(altered[*named])) << check.err;
    // The unaltered image supplies the expected value. The cast is needed because char may be
    // signed, and a byte from 80h up would then compare as a negative number.
    EXPECT_EQ(*wanted, static_cast<uint8_t>(made[*named])) << check.err;
  }
}

// Checks that the listing covers commands that would not run, or run only in some views, beside
// the ordinary ones, each with its line, its column and the reason.
TEST_F(ImageCommandsTest, CheckListsTheCommandsAnImageRuns) {
  // A ~/X without a brace is not listed, and a command with no closing brace goes on to the line's
  // end, as "dir" does at column 34. In 123456789~~/X{touch RAN} the two tildes read from the
  // start are one literal tilde, but from column 11 the second begins a code. The NUL is joined on
  // as a std::string because a plain literal would end at it.
  const struct {
    std::string text;
    std::string listing;
  } cases[] = {
      {"no commands here\n", "  commands:   none\n"},
      // Shown with the bytes that the host's shell gets: the PC character of the U+00FC as \x81.
      {"a\n  go ~/X{echo \xC3\xBC > x.txt} ~/X and ~/X{dir\n~/X{" + std::string(124, 'y') + "}\n",
       "  commands:   3, run by ~/X when the line that holds it is shown\n"
       "    line 2, column 6: echo \\x81 > x.txt\n"
       "    line 2, column 34: dir\n"
       "    line 3, column 1: " +
           std::string(124, 'y') + "  (not run: too long)\n"},
      // A document that jumps to its own label at column 11 draws the last line from the second
      // tilde on: a command that reads as text from the line's start runs on its first screen.
      {"Welcome~/1\n0123456789~#1 a label\n123456789~~/X{touch RAN}\nend\n",
       "  commands:   1, run by ~/X when the line that holds it is shown\n"
       "    line 3, column 11: touch RAN  (only when drawing starts mid-line: after a sideways "
       "move or a label jump)\n"},
      {"~/H{~/X{rm -rf ~}}\n~/X{git clean -fdx" + std::string(1, '\0') + " --dry-run}\n",
       "  commands:   2, run by ~/X when the line that holds it is shown\n"
       "    line 1, column 5: rm -rf ~  (only when drawing starts mid-line: after a sideways move "
       "or a label jump)\n"
       "    line 2, column 1: git clean -fdx\\x00 --dry-run  (not run: it holds a NUL byte, where "
       "a shell would end the command)\n"},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.text);
    ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0) << c.text;
    const Outcome check = Docshow("check T.EXE");
    EXPECT_EQ(check.exit_code, 0);
    const size_t at = check.out.find("  commands:");
    ASSERT_NE(at, std::string::npos) << check.out;
    // The listing is the last thing check prints, so comparing everything from its heading onward
    // also catches an extra entry after the expected ones.
    EXPECT_EQ(check.out.substr(at), c.listing);
  }
}

// The existing output must survive a failure that comes up while other inputs are read, and be
// replaced once make succeeds.
TEST_F(ImageCommandsTest, AFailedMakeLeavesTheOldImageAlone) {
  Write("t.txt", "hello\n");
  Write("OUT.EXE", "the old image");
  Outcome run = Docshow("make t.txt -o OUT.EXE --notice missing.txt");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Read("OUT.EXE"), "the old image");

  ASSERT_EQ(Docshow("make t.txt -o OUT.EXE").exit_code, 0);
  EXPECT_EQ(Read("OUT.EXE").substr(0, 2), "MZ");
  // An exact list of the files shows that neither the failed run nor the successful one left a
  // temporary file.
  EXPECT_EQ(Files(), (std::set<std::string>{"OUT.EXE", "t.txt"}));
}

// A title given with --title is refused when it is too long or has a character without a glyph.
// The default title is not something the user typed, so it is altered to fit instead and make
// succeeds.
TEST_F(ImageCommandsTest, TheDefaultTitleIsMadeToFitTheTitleBar) {
  // A name of the system's longest length, with a character the PC has no glyph for.
  const std::string name = "\xE2\x9C\x93" + std::string(247, 'n') + ".txt";
  Write(name, "hello\n");
  const Outcome make = Docshow("make '" + name + "' -o T.EXE");
  ASSERT_EQ(make.exit_code, 0) << make.err;
  // The check mark becomes a question mark and the cut is shown by three dots: 1 + 76 + 3 fills
  // the 80 columns exactly.
  EXPECT_NE(Docshow("check T.EXE").out.find("title:      ?" + std::string(76, 'n') + "...\n"),
            std::string::npos);
}

TEST_F(ImageCommandsTest, AnOutputNameOfTheSystemsLongestLengthWorks) {
  Write("t.txt", "hello\n");
  // 251 + 4 = 255 bytes, the longest file name on common Linux file systems. A temporary file
  // named by adding something to the output's name would go over that limit, so this guards how
  // outputs are written.
  const std::string image = std::string(251, 'I') + ".EXE";
  const std::string text = std::string(251, 't') + ".txt";
  ASSERT_EQ(Docshow("make t.txt -o " + image).exit_code, 0);
  ASSERT_EQ(Docshow("extract " + image + " -o " + text).exit_code, 0);
  EXPECT_EQ(Read(text), "hello\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"t.txt", image, text}));
}

// A last line without an end is given one, but a document with no text has no line to end, so both
// forms of extract must print nothing at all.
TEST_F(ImageCommandsTest, AnEmptyDocumentComesBackOutEmpty) {
  Write("empty.txt", "");
  ASSERT_EQ(Docshow("make empty.txt -o E.EXE").exit_code, 0);
  for (const char* args : {"extract E.EXE", "extract E.EXE --raw"}) {
    const Outcome run = Docshow(args);
    EXPECT_EQ(run.exit_code, 0) << args << ": " << run.err;
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST_F(ImageCommandsTest, InputsLargerThanADocumentAreRefusedAfterTheBound) {
  Write("t.txt", "hello\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0);
  // 200 MB that take no room on the disk.
  Write("huge.txt", "");
  ASSERT_EQ(truncate(Path("huge.txt").c_str(), 200'000'000), 0);
  // /dev/zero has no useful size and never ends, so these cases finish only if reading stops at
  // the bound; huge.txt is an ordinary file with a size over it. A text may have 262144 bytes and
  // an image 65536, so the number in the message shows which kind the command took its input for.
  // The play case with --keys-file needs a good image first to get as far as the keys.
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"make /dev/zero -o OUT.EXE", "cannot read /dev/zero: too large (more than 262144 bytes)"},
      {"make huge.txt -o OUT.EXE", "cannot read huge.txt: too large (more than 262144 bytes)"},
      {"make t.txt -o OUT.EXE --notice /dev/zero", "cannot read /dev/zero: too large"},
      {"check /dev/zero", "cannot read /dev/zero: too large (more than 65536 bytes)"},
      {"check huge.txt", "cannot read huge.txt: too large (more than 65536 bytes)"},
      {"extract /dev/zero", "cannot read /dev/zero: too large (more than 65536 bytes)"},
      {"play /dev/zero", "cannot read /dev/zero: too large (more than 262144 bytes)"},
      {"play T.EXE --keys-file /dev/zero", "cannot read /dev/zero: too large"},
      // A file that is no image is made as a text first, with the bound of a text.
      {"view /dev/zero", "cannot read /dev/zero: too large (more than 262144 bytes)"},
  };
  for (const auto& c : cases) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("OUT.EXE"))) << c.args;
  }
}

// The -o rules: a regular file is replaced; a link is followed to the file it names, which is
// replaced and stays where it is; a link to nothing is refused; a device or a FIFO is written as
// it is and stays a node; standard output is written whatever it is.
TEST_F(ImageCommandsTest, OutputsReplaceOnlyRegularFiles) {
  namespace fs = std::filesystem;
  Write("t.txt", "hello\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0);
  fs::create_directory(Path("real"));
  Write("real/target.exe", "old");
  // The target lies in another folder, so following the link is told apart from writing a new file
  // beside it.
  fs::create_symlink("real/target.exe", Path("LINK.EXE"));
  fs::create_symlink("real/missing.exe", Path("DANGLING.EXE"));
  fs::create_directory(Path("folder.exe"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);

  Outcome run = Docshow("make t.txt -o LINK.EXE");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(Path("LINK.EXE")));
  // Both images come from t.txt with its default title, so the file behind the link must equal
  // T.EXE exactly.
  EXPECT_EQ(Read("real/target.exe"), Read("T.EXE"));

  const struct {
    const char* args;
    const char* says;
  } refused[] = {
      {"make t.txt -o DANGLING.EXE", "cannot write DANGLING.EXE: it is a symbolic link to nothing"},
      {"make t.txt -o folder.exe", "cannot write folder.exe: it is a folder"},
      {"make t.txt -o fifo", "cannot write fifo: it is a FIFO that no process reads"},
      {"extract T.EXE -o fifo", "cannot write fifo: it is a FIFO that no process reads"},
  };
  for (const auto& c : refused) {
    run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  // The refused link must not have had its missing target created by an attempt to open it for
  // writing.
  EXPECT_FALSE(fs::exists(Path("real/missing.exe")));
  EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);

  // A FIFO with a reader gets the text.
  const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  run = Docshow("extract T.EXE -o fifo");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The buffer is zeroed and larger than the six bytes expected, so what is read ends in a NUL and
  // can be compared as a string. The pipe keeps the bytes after the writer has gone because the
  // reader is still open.
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 6);
  EXPECT_STREQ(got, "hello\n");
  close(reader);
  EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);

  run = Docshow("extract T.EXE -o /dev/stdout");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "hello\n");
  EXPECT_EQ(Docshow("make t.txt -o /dev/null").exit_code, 0);
  // When the tests run as root, replacing the node by a regular file would succeed, so its type is
  // checked as well as the exit code.
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);

  // A device node of its own (as root only): written into, never replaced by a file.
  if (mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    // Reached only when mknod succeeded; a user who may not create devices passes the test without
    // this part. Device 1, 3 is the null device on Linux, here in the test's own folder, where a
    // rename over it would be possible.
    EXPECT_EQ(Docshow("make t.txt -o null").exit_code, 0);
    EXPECT_EQ(Docshow("extract T.EXE -o null").exit_code, 0);
    EXPECT_EQ(fs::status(Path("null")).type(), fs::file_type::character);
  }
  // Looks for temporary files by the start of their name once the successful, refused and device
  // outputs have been tried, so a leftover from any of these paths shows up here.
  for (const std::string& name : Files()) {
    EXPECT_FALSE(name.starts_with(".docshow")) << name << " left behind";
  }
}

}  // namespace
