/*
 * Builds the fixed list of viewer scenarios, each a document in memory paired with a video mode, a
 * title and a script of keys. Small helpers compose the texts line by line with CR LF endings, so
 * their results can be joined with +. MakeScenarios passes every case through its `add` lambda,
 * and Scenarios builds that list on the first call and then hands out the same one. Order carries
 * meaning: a case's position gives its DOS name, and the random cases at the end draw in turn from
 * one generator.
 */
#include "dosbox_scenarios.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "hosts/prepare/source_text.h"

namespace docshow::viewer86 {
namespace {

// Ends every line with CR LF, the last one too, so that Numbered text can follow directly. The
// views may point into temporaries, such as a line built around std::string(90, 'h'): those live
// until the full expression ends, and the text is copied here before that.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text += "\r\n";
  }
  return text;
}

// Lines "<prefix> 000" .. "<prefix> count-1", with `extra` appended to line `at`.
std::string Numbered(int count, std::string_view prefix, int at = -1, std::string_view extra = {}) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    // Pads to three digits: 5 becomes "005" and 40 becomes "040". The min keeps the unsigned
    // subtraction from wrapping for a number of four digits, which gets no zeros. The default `at`
    // of -1 matches no line.
    number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
    text += std::string(prefix) + " " + number;
    if (i == at) {
      text.append(extra);
    }
    text += "\r\n";
  }
  return text;
}

// `text` with `code` inserted after the first `anchor`.
std::string After(std::string text, std::string_view anchor, std::string_view code) {
  // The code lands right behind the anchor and ahead of the line's CR LF when the anchor is a
  // line's number. The anchor has to occur in `text`, because find's result is used as a position
  // as it is.
  text.insert(text.find(anchor) + anchor.size(), code);
  return text;
}

// Reads in binary mode, so that line ends reach ConvertSourceText just as the file has them. If
// the conversion fails, the sample scenarios get an empty document and the rest of the list is
// still built.
std::string SampleTour() {
  std::ifstream file(DOCSHOW_SAMPLE_TOUR, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Result<std::vector<uint8_t>> text = prepare::ConvertSourceText(
      std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()));
  return text.ok() ? std::string(text->begin(), text->end()) : std::string();
}

// A document to move about in: 60 lines, some longer than the screen is wide.
std::string Long() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    std::string line = "Line " + std::to_string(i) + " ";
    if (i % 3 == 0) {
      for (int k = 0; k < 12; ++k) {
        line += "<col" + std::to_string(10 * k) + ">....";
      }
    }
    text += line + "\r\n";
  }
  return text;
}

// Each line holds one kind of edge for the inline codes: escaped, broken, at the end of a line,
// next to high bytes or control bytes. In the lines of digits, the digit before the `~` is the
// last figure of its own column, counted from 0. The byte after "nul" is 01: a zero byte would end
// a plain literal when it is turned into a string_view.
const std::string kCodes = Lines({
    "~~~1F tilde then white on blue",
    "~4Ex~1F at once, ~1x broken, ~G ~: shown, \x81~\x82 high",
    "tilde at the end ~",
    "~A",
    "label ~#3here and ~#~1F and ~{ brace ~{~41red~1F",
    "~ff~00black~1F and ~2Agreen ~1Fback",
    "tab\there, nul\x01 and \x1A glyphs",
    "~/Ohidden part~/N then shown",
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678~4Ecut",
    "after the cut",
    "0123456789012345678~3Cskipped code",
});

const std::string kSearch = Lines({"alpha", "beta gamma", "", "delta", "gamma ray", "end", "aaab",
                                   "GAMMA again", "{brace} [bracket]"});

const std::string kLabels = Lines({
    "xx ~#1 first",
    "plain line",
    "~~#1 escaped, no label",
    "~#~#1 the second",
    "~#2 two",
    "more ~#0 zero and ~#1 third",
});

// A small fixed-seed generator, so that the random scenarios are the same on every run.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n) {
    // A linear congruential step modulo 2^32, where the unsigned wrap is intended. The low bits of
    // such a state repeat quickly (the lowest just alternates), so the result is taken from bit 8
    // up. `n` must not be 0. From seed 1986 the first state is 24683577, which gives 96420 after
    // the shift, and Below(70) returns 30.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint32_t state_;
};

// A document of words and inline codes, every command but X among them.
std::string RandomDocument(Random& random) {
  // Neither `~/X` nor `~/Q` is among the pieces, so a random document holds no command to run and
  // no quit. Adding, removing or moving a piece changes what the same draws select, and with that
  // the random scenarios.
  static constexpr std::string_view kPieces[] = {"alpha",
                                                 "beta",
                                                 "gamma",
                                                 "delta",
                                                 "word",
                                                 "text",
                                                 "line",
                                                 "  ",
                                                 "~1E",
                                                 "~4F",
                                                 "~70",
                                                 "~~",
                                                 "~#1",
                                                 "~#2",
                                                 "~#3",
                                                 "~{",
                                                 "~/O",
                                                 "~/N",
                                                 "~/H{Random title}",
                                                 "~/F{Random help}",
                                                 "~/1",
                                                 "~/2",
                                                 "~/S",
                                                 "~/B",
                                                 "~/U",
                                                 "~/D",
                                                 "~/T",
                                                 "~/Z",
                                                 "~/{gamma}",
                                                 "~/{}",
                                                 "~/W",
                                                 "~/P",
                                                 "~/R",
                                                 "~/x",
                                                 "~A",
                                                 "~",
                                                 "~#",
                                                 "0123456789012345678901234567890123456789"};
  // From 5 to 74 lines, each with 0 to 7 pieces after its "L<number>". With the seed used below,
  // the first document has 5 + 30 = 35 lines.
  const int lines = 5 + static_cast<int>(random.Below(70));
  std::string text;
  for (int line = 0; line < lines; ++line) {
    text += "L" + std::to_string(line);
    const int pieces = static_cast<int>(random.Below(8));
    for (int k = 0; k < pieces; ++k) {
      // Codes are rarer than words, commands rarer still.
      std::string_view piece = random.Pick(kPieces);
      // Two of three command pieces on average become "word". The second draw happens only for
      // pieces that start with `~/`, so this condition also decides how far the generator advances
      // before the next piece.
      if (piece.starts_with("~/") && random.Below(3) != 0) {
        piece = "word";
      }
      text += " ";
      text.append(piece);
    }
    text += "\r\n";
  }
  return text;
}

// Joins 4 to 19 picks with spaces. The picks that type into a prompt close it with Enter, so that
// the next pick is not taken as more typing. The script ends with two Esc, as do the scripts above
// the random ones that leave a prompt open at their last dump.
std::string RandomKeys(Random& random) {
  static constexpr std::string_view kKeys[] = {"Down",
                                               "Up",
                                               "PgDn",
                                               "PgUp",
                                               "Home",
                                               "End",
                                               "Left",
                                               "Right",
                                               "F1",
                                               "F2",
                                               "F3",
                                               "C",
                                               "F \"gamma\" Enter",
                                               "F \"zz\" Enter",
                                               "N \"7\" Enter",
                                               "N \"30\" Enter",
                                               "S",
                                               "Ctrl-S wait:30 Space",
                                               "U wait:20 x",
                                               "Space",
                                               "Enter",
                                               "dump",
                                               "Ins",
                                               "Del",
                                               "F10",
                                               "Alt-S wait:40 x",
                                               "T \"F.TXT\" Enter",
                                               "U",
                                               "N Home \"3\" Enter"};
  std::string keys;
  const int count = 4 + static_cast<int>(random.Below(16));
  for (int k = 0; k < count; ++k) {
    keys += std::string(random.Pick(kKeys)) + " ";
  }
  return keys + "dump Esc Esc";
}

std::vector<Scenario> MakeScenarios() {
  std::vector<Scenario> s;
  // Mode 3 is the colour text mode and 7 the monochrome one. `written` names the files that the
  // script has the viewer write, so it must match the name typed after T. The random cases pass
  // none, although their keys may include a T with "F.TXT".
  const auto add = [&s](std::string name, uint8_t mode, std::string title, std::string text,
                        std::string keys, std::vector<std::string> written = {}) {
    // The position in the list gives the DOS name: the first case is 1000, cut to "S000", and the
    // thirteenth "S012". A case inserted in the middle therefore renames all those after it. The
    // names stay distinct for up to 1000 cases.
    const std::string dos_name = "S" + std::to_string(1000 + s.size()).substr(1);
    s.push_back({std::move(name), dos_name, mode, std::move(title), std::move(text),
                 std::move(keys), std::move(written)});
  };

  // The sample document, in colour and on the monochrome adapter.
  add("SampleColour", 3, "A guided tour", SampleTour(),
      "dump PgDn dump PgDn dump F1 dump F2 dump End dump Home dump Esc");
  add("SampleMono", 7, "A guided tour", SampleTour(), "dump PgDn dump F3 dump Esc");

  // Movement.
  add("Movement", 3, "Moving", Long(),
      "dump Down Down dump PgDn dump Up dump PgUp PgUp dump End dump Down dump Right Right dump "
      "Left dump Right Right Right Right Right Home dump Esc");
  add("MovementMono", 7, "Moving", Long(), "Down Right dump End Up dump Esc");
  add("Keypad", 3, "Keypad", Long(), "Kp2 Kp3 dump Kp8 Kp9 dump Kp1 Kp4 dump Kp6 Kp7 dump Esc");
  add("IgnoredKeys", 3, "Ignored", Long(),
      "Enter Space Tab Backspace Ins Del 1 a z dump Ctrl-T Esc dump Esc");
  add("DirectVideo", 3, "Direct", Long(), "S dump PgDn dump Down dump Up dump s PgDn dump Esc");
  add("DirectVideoMono", 7, "Direct", Long(), "s PgDn Down dump Esc");
  // Ten lines fit on one screen, so each movement key here meets a document with nowhere to go.
  add("Short", 3, "Short", Numbered(10, "only"), "End dump PgDn Down dump PgUp Up dump Esc");
  add("Empty", 3, "", "", "dump End F1 F C N \"1\" Enter dump Esc");

  // Inline codes.
  add("InlineCodes", 3, "Codes", kCodes, "dump Right dump Left Down dump Esc");
  add("InlineCodesMono", 7, "Codes", kCodes, "dump Esc");
  add("LeadingColour", 3, "Lead", "~2E" + Numbered(40, "lead", 30, " ~4Fred"),
      "dump PgDn dump Home dump Esc");

  // Search, labels, line numbers and the editor.
  add("Find", 3, "Find", kSearch,
      "F \"gamma\" Enter dump C dump C dump F \"Gamma\" Enter dump F \"aab\" Enter dump "
      "F \"{\" Enter dump Esc");
  add("FindFromBelow", 3, "Find", kSearch,
      "N \"5\" Enter F \"gamma\" Enter dump N \"3\" Enter F \"delta\" Enter dump Esc");
  add("FindEsc", 3, "Find", kSearch, "F \"beta\" Esc dump C dump F dump Esc Esc");
  add("Labels", 3, "Labels", kLabels, "F1 dump F1 dump F1 dump F2 dump F10 dump F5 dump Esc");
  // The entries cover leading blanks, text after the digits with and without a blank between, and
  // blanks alone. Then come the bounds for 40 lines: the last line, one past it, and 0.
  add("GoToLine", 3, "Lines", Numbered(40, "number"),
      "N \"12\" Enter dump N \"   5\" Enter dump N \"5 x\" Enter dump N \"5x\" Enter dump "
      "N \"    \" Enter dump N \"40\" Enter dump N \"41\" Enter dump N \"0\" Enter dump Esc");
  add("Editor", 3, "Editor", kSearch,
      "F \"hello\" dump Home dump \"ab\" Left Left Del dump Ins \"xy\" dump Backspace Right Right "
      "Right Right dump Left Left End \"q\" dump Enter dump F dump Ins \"tab\" Tab \"here\" Enter "
      "dump "
      "Esc");
  add("EditorLineNumber", 3, "Editor", Numbered(40, "number"),
      "N \"123456\" dump Enter dump N Kp7 \"3\" dump Enter dump Esc");

  // Automatic scrolling, driven by the clock of the key script.
  add("AutoScrollDown", 3, "Scroll", Numbered(60, "scroll"), "Ctrl-S wait:100 dump x dump Esc");
  add("AutoScrollUp", 3, "Scroll", Numbered(60, "scroll"),
      "End U wait:40 Ins wait:10 Del Del wait:100 dump Space wait:50 Space wait:30 PgUp dump Esc");
  add("AutoScrollToEnd", 3, "Scroll", Numbered(30, "scroll"),
      "Down Down Down Down Down Alt-S wait:200 dump Esc");

  // Writing the text out; running a command.
  add("WriteFile", 3, "Write", kSearch, "T \"OUT1.TXT\" dump Enter dump T dump Enter Esc",
      {"OUT1.TXT"});
  add("WriteEsc", 3, "Write", kSearch, "T \"NOTHING\" Esc dump T dump Esc Esc");
  add("RunCommand", 3, "Command", Lines({"before", "~/X{echo hello}", "after"}),
      "dump Space dump PgDn dump Esc");
  add("RunNoBrace", 3, "Command", Lines({"before", "~/Xno brace", "after"}), "dump Esc");

  // Embedded commands.
  add("TitleAndFooter", 3, "Old title",
      Lines({"one ~/H{Quick tour}after title", "two ~/F{Press F1 for help}after footer",
             "three ~/Hx then", "four"}),
      "dump PgDn dump Esc");
  add("Wait", 3, "Wait", Numbered(30, "wait", 4, " in ~/Wthe middle"), "dump Space dump Esc");
  add("WaitEsc", 3, "Wait", Numbered(30, "wait", 4, " in ~/Wthe middle"), "[Down Down] Esc");
  add("Quit", 3, "Quit", Numbered(30, "quit", 2, " ~/Qbye"), "dump");
  // `~/P` is on the first page and `~/R` only on the very last line, next to label 4. PgDn is thus
  // pressed once before F4 brings `~/R` into view and once after.
  add("LockKeys", 3, "Lock", Numbered(60, "lock", 1, " ~/P") + Lines({"~#4 target ~/R"}),
      "PgDn dump S dump F4 dump PgDn dump Esc");
  add("LabelRequest", 3, "Label",
      Numbered(60, "req", 2, " ~/S ~/3 ~/5") + Lines({"~#5 five", "~#3 three"}), "dump Esc");
  // Numbered counts from 0 while the lines asked for with N count from 1, so "101" is the line
  // reading "up 100". `~/U` stands nine lines below it, on "up 109".
  add("UpCommand", 3, "Up", Numbered(150, "up", 109, " ~/U"), "N \"101\" Enter dump Down dump Esc");
  add("DownCommand", 3, "Down", Numbered(150, "down", 100, " ~/D"),
      "N \"101\" Enter dump N \"90\" Enter dump Esc");
  add("TopCommand", 3, "Top", Numbered(80, "top", 40, " ~/T"), "PgDn dump PgDn dump Esc");
  add("UpAtTop", 3, "Up", Numbered(40, "up", 3, " ~/U ~/Tgoes on"), "dump Esc");
  add("SearchCommand", 3, "Search",
      Numbered(60, "find", 5, " ~/{TARGET}") + Lines({"the target line"}),
      "dump N \"2\" Enter dump C dump Esc");
  add("SearchOwnLine", 3, "Search", Numbered(40, "own", 0, " ~/{own 000}"), "dump Esc");
  add("EmptySearch", 3, "Search", Numbered(40, "empty", 5, " ~/{}"), "dump Esc");
  add("ScrollThenTop", 3, "Cycle", Numbered(40, "cycle", 0, " ~/S") + Lines({"end ~/Z"}),
      "wait:150 dump Esc");
  add("ScrollBack", 3, "Back", Numbered(60, "back", 30, " ~/B"), "Ctrl-S wait:300 dump Esc");
  add("RestartCycle", 3, "Cycle",
      Numbered(60, "cycle", 23, " ~/U") + Numbered(10, "tail", 0, " ~/D"), "dump PgDn dump Esc");
  add("RestartBudget", 3, "Budget",
      Lines({"~/D first", "~/U second"}) + Numbered(40, "budget", 22, " ~/U"), "dump Esc");

  // Limits: long arguments, the digit fields, the edges of the editor, restart chains.
  add("LongArguments", 3, "Long",
      Lines({"a ~/H{" + std::string(90, 'h') + "}title", "b ~/F{" + std::string(70, 'f') + "}help",
             "c ~/{" + std::string(70, 'S') + "}search", "d"}) +
          Numbered(30, "long"),
      "dump C dump Esc");
  add("LongCommand", 3, "Long", Lines({"x ~/X{" + std::string(130, 'e') + "}", "after"}),
      "dump Space dump Esc");
  std::string many_lines;
  // 10030 lines take the line number past 9999 to a fifth digit. At three bytes a line the text is
  // only 30090 bytes, which leaves room for the line table beside it.
  for (int i = 0; i < 10030; ++i) {
    many_lines += "x\r\n";
  }
  add("RowDigits", 3, "Rows", many_lines, "End dump N \"9999\" Enter dump Esc");
  // The lambda is called on the spot, so `add` gets a finished script: 50 presses of Right without
  // a dump, then a dump there, after each of two more, and after one step back.
  add("ColDigits", 3, "Cols", Long(), [] {
    std::string keys;
    for (int i = 0; i < 50; ++i) {
      keys += "Right ";
    }
    return keys + "dump Right dump Right dump Left dump Esc";
  }());
  add("EditorEdges", 3, "Edges", kSearch,
      "F \"abc\" Home dump \"x\" Enter dump N \"1234\" End dump Esc F \"" + std::string(63, 'z') +
          "\" dump Home dump Esc Esc");
  add("EditorInsertFull", 3, "Insert", Numbered(40, "ins"),
      "N \"1234\" Esc N Ins \"5678\" Home Ins \"12\" Right Right \"9\" dump Enter dump "
      "N Right Right Right Right Right Left Left dump Esc Esc");
  add("PromptsInDirectVideo", 3, "Direct", kSearch,
      "S F \"ray\" Enter dump N \"2\" Enter dump T dump Esc Esc");
  add("PromptsMono", 7, "Mono", kSearch, "F \"ray\" dump Enter dump N \"2\" dump Enter Esc");
  add("AutoScrollSpeed", 3, "Speed", Numbered(200, "speed"),
      "Ctrl-S [Ins Ins Ins Ins] wait:20 dump [Del Del Del Del Del Del] wait:300 dump Esc");
  add("WaitFlushes", 3, "Flush", Numbered(30, "flush", 2, " ~/Where"),
      "[PgDn PgDn] dump Space dump Esc");
  add("UpDownCycle", 3, "Cycle", After(Numbered(80, "cycle", 30, " ~/D"), "cycle 053", " ~/U"),
      "N \"31\" Enter dump Esc");
  add("TitleThenWait", 3, "Wait", Lines({"first", "ab ~/H{New title}~/F{New help}~/Wcd", "last"}),
      "dump Space S Home dump Space dump Esc");
  // Each line has a `~/` that lacks something: a capital letter, any letter at all, or the braces.
  // On the line with "raw", the brace is never closed and `~/Q` lies inside the argument. The
  // script goes on with PgDn and Esc, so the viewer has to be still running there.
  add("NoCommandBytes", 3, "Bytes",
      Lines({"a~/sb", "c~/", "d", "e~/H{raw ~1F~/Q title", "f", "g~/Fz h", "i~/~1Fj"}),
      "dump PgDn dump Esc");
  add("TwoCommands", 3, "Twice", Lines({"~/X{echo one}", "~/X{echo two}", "after"}),
      "dump Space dump Space dump Esc");
  add("QuitWhileScrolling", 3, "Quit", Numbered(60, "quit", 30, " ~/Qbye"),
      "Ctrl-S wait:200 dump x");

  // The restart cycles that would come back to the view already shown: the viewer reads keys.
  add("DownWhenFits", 3, "Down", Numbered(10, "fits", 3, " ~/D"), "dump Esc");
  add("DownOnLastPage", 3, "Down", Numbered(30, "last", 27, " ~/D"), "dump End dump Esc");
  add("LabelInPlace", 3, "Here", Lines({"~#1 label here ~/1"}) + Numbered(30, "here"),
      "dump F1 dump Esc");
  add("TopRequestAtTop", 3, "Top", Lines({"top ~/Z"}) + Numbered(60, "top", 40, " ~/Z"),
      "dump N \"30\" Enter dump Esc");
  add("SearchesBackAndForth", 3, "Cycle",
      Lines({"~/{beta}alpha"}) + Numbered(40, "cycle") + Lines({"~/{alpha}beta"}) +
          Numbered(40, "cycle"),
      "dump Esc");
  // A zero byte first leaves SearchField empty: no search, one line down as for "~/{}".
  add("SearchFieldEmpty", 3, "Zero",
      Lines({std::string("~/{\0z}first", 11)}) + Numbered(30, "zero", 20, std::string("\0", 1)),
      "dump Esc");

  // Chains that end by themselves run to their end, wherever their takeovers land.
  add("QuitThenTop", 3, "Quit", Lines({"~1Ehead"}) + Numbered(30, "quit", 4, " ~4F~/Q~/T"), "dump");
  // "zzq" occurs only inside its own command, so the search has no other place in the text to
  // find.
  add("QuitThenOwnSearch", 3, "Quit", Lines({"~/Q~/{zzq}tail"}) + Numbered(30, "quit"), "dump");
  add("TopRequestThenTop", 3, "Top",
      Lines({"plain"}) + After(Numbered(40, "top", 21, " ~4Fred"), "top 029", " ~2E~/Z~/T"),
      "PgDn dump Esc");
  add("TopRequestThenSearch", 3, "Top",
      Lines({"plain"}) + After(Numbered(40, "top", 21, " ~4Fred"), "top 029", " ~2E~/Z~/{plain}"),
      "PgDn dump Esc");
  add("CommandAfterLabel", 3, "Label",
      After(Numbered(80, "label", 30, " ~#4~/X{echo b}"), "label 060", " ~/4~/X{echo a}"),
      "N \"61\" Enter dump Space dump Space dump Esc");
  add("CommandScrolledInAgain", 3, "Again",
      After(Numbered(40, "again", 0, " ~/S"), "again 025", " ~/X{echo again}"),
      "wait:200 dump Space wait:200 dump Space Esc");

  // A label asked for by a drawing that a command abandoned: not found, it redraws in full.
  add("LabelLostBySearch", 3, "Lost",
      Numbered(100, "lost", 5, " ~/7~/{target}") + Lines({"target~4F here"}), "dump Esc");
  add("LabelLostByTop", 3, "Lost",
      Lines({"~1Ftop"}) + Numbered(10, "lost", 5, " ~4F") + Numbered(40, "lost", 20, " ~/7~/T"),
      "PgDn dump Esc");
  add("LabelLostByUp", 3, "Lost", After(Numbered(60, "lost", 10, " ~4F"), "lost 023", " ~2E~/7~/U"),
      "Down dump Esc");
  add("LabelLostByDown", 3, "Lost", Lines({"~2E~/7~/D first"}) + Numbered(60, "lost", 10, " ~4F"),
      "dump Esc");
  add("LabelLostByCommand", 3, "Lost",
      After(Numbered(60, "lost", 10, " ~4F"), "lost 030", " ~2E~/7~/X{echo}"),
      "PgDn Space dump Esc");
  // Labels denser than lines: 41 jumps, 40 within line 0, run to their end on line 1.
  std::string dense;
  for (int i = 0; i < 40; ++i) {
    dense += "~#1~/1";
  }
  add("DenseLabelChain", 3, "Dense", Lines({dense, "~#1 end of chain", "plain"}), "dump Esc");

  // Thousands of restarts in a row, each an empty search that moves the view one line down.
  std::string chain;
  for (int i = 0; i < 5000; ++i) {
    chain += "~/{}\r\n";
  }
  add("LongRestartChain", 3, "Chain", chain, "dump Esc");
  // Text and LineTable as large as docshow makes them, up to 0xFF00: the top of the segment is
  // the stack DOS starts the program with (DOSBox's loader leaves the program's CS:IP there).
  std::string full;
  // 740 lines of 78 bytes and a last one of 14 make 57734 bytes of text. With two bytes of table
  // for each line and for the end, that is 59218 together. The script's N "741" asks for the last
  // line, the only one without x's.
  for (int i = 0; i < 740; ++i) {
    full += std::string(76, 'x') + "\r\n";
  }
  full += "the end here\r\n";
  add("FullSegment", 3, "Full", full, "End dump F \"none\" Enter dump N \"741\" Enter dump Esc");

  // Random documents and keys, the same ones on every run.
  Random random(1986);
  for (int k = 0; k < 24; ++k) {
    // Text and keys are drawn in two statements because both advance the same generator: as
    // arguments of one call, their order would be up to the compiler. Every sixth case, from
    // Random5 on, runs in mode 7.
    std::string text = RandomDocument(random);
    std::string keys = RandomKeys(random);
    add("Random" + std::to_string(k), k % 6 == 5 ? 7 : 3, "Random", std::move(text),
        std::move(keys));
  }

  return s;
}

}  // namespace

// The list is built once, on the first call, which is also when the sample file is read; the
// reference stays valid until the program exits. Do not call this from a static initializer in
// another source file: kCodes, kSearch and kLabels might not be constructed yet.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = MakeScenarios();
  return scenarios;
}

}  // namespace docshow::viewer86
