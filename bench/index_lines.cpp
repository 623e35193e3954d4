/*
 * Builds index lines from a seeded generator, so that the same arguments give the same bytes.
 * MakeYearFile appends lines until both minima are met and tells Append which of them are to hold
 * the rare word. Append writes a topic code, then a new reference or the previous one again, and
 * AppendReference brings title, endings and tail towards a drawn length. The choices of one file
 * come from a single Random, so adding, dropping or reordering a draw changes the lines that
 * follow.
 */
#include "index_lines.h"

#include <array>

namespace zok::bench {
namespace {

constexpr std::size_t MinReference = 40;
constexpr std::size_t MaxReference = 120;
// One line in this many repeats the reference before it under another topic.
constexpr std::size_t RepeatOdds = 100;
// One line in this many is about an antenna.
constexpr std::size_t AntennaOdds = 6;
// Where in each million lines the rare word stands: early, so that even a
// small set holds it once.
constexpr std::uint64_t RareOffset = 777;

template <std::size_t N>
using Words = std::array<std::string_view, N>;

constexpr Words<14> Leads = {"", "A SIMPLE ", "A HOMEBREW ", "A PORTABLE ", "A LOW COST ", "A COMPACT ",
                             "BUILDING A ", "AN EASY ", "THE ", "MORE ON THE ", "REVISITING THE ",
                             "TESTING THE ", "UNDERSTANDING THE ", "IMPROVING THE "};

constexpr Words<40> Subjects = {
    "QRP TRANSCEIVER", "SSB EXCITER", "CW KEYER", "IAMBIC PADDLE", "LINEAR AMPLIFIER",
    "BANDPASS FILTER", "LOW PASS FILTER", "DIRECT CONVERSION RECEIVER", "SUPERHET RECEIVER",
    "CRYSTAL OSCILLATOR", "VFO FOR THE OLD RIG", "PACKET TNC", "RTTY TERMINAL UNIT", "SWR BRIDGE",
    "DIP METER", "NOISE BRIDGE", "13.8 VOLT POWER SUPPLY", "BATTERY CHARGER", "RECEIVER PREAMPLIFIER",
    "FREQUENCY COUNTER", "SIGNAL GENERATOR", "DUMMY LOAD", "1:1 BALUN", "TRANSMATCH",
    "REPEATER CONTROLLER", "AUDIO FILTER", "SPEECH PROCESSOR", "MORSE CODE TRAINER",
    "SATELLITE TRACKING PROGRAM", "LOGGING PROGRAM", "STATION GROUND", "LIGHTNING PROTECTION",
    "COAX CONNECTOR", "LADDER LINE FEEDER", "TILT-OVER TOWER", "ROTATOR CONTROL BOX",
    "MOBILE INSTALLATION", "FIELD DAY STATION", "DX EXPEDITION LOG", "EMERGENCY POWER PLANT"};

constexpr Words<12> AntennaSubjects = {
    "DIPOLE ANTENNA", "VERTICAL ANTENNA", "DELTA LOOP ANTENNA", "THREE ELEMENT YAGI ANTENNA",
    "CUBICAL QUAD ANTENNA", "ANTENNA TUNER", "ANTENNA ANALYSER", "LONG WIRE ANTENNA",
    "GROUND PLANE ANTENNA", "J-POLE ANTENNA", "MAGNETIC LOOP ANTENNA", "REMOTE ANTENNA SWITCH"};

constexpr Words<4> RareSubjects = {"MOONBOUNCE ON 2 METRE", "MOONBOUNCE WITH A SMALL DISH",
                                   "MOONBOUNCE FROM THE BACK YARD", "MOONBOUNCE ON 23 CM"};

constexpr Words<13> Bands = {"160 METRE", "80 METRE", "40 METRE", "30 METRE", "20 METRE", "17 METRE",
                             "15 METRE", "12 METRE", "10 METRE", "6 METRE", "2 METRE", "70 CM", "23 CM"};

constexpr Words<8> Modes = {"CW", "SSB", "RTTY", "AM", "FM", "PACKET", "AMTOR", "SSTV"};

constexpr Words<14> Fillers = {" FOR FIELD DAY", " FOR THE BEGINNER", " ON A BUDGET", " USING SURPLUS PARTS",
                               " FOR PORTABLE USE", " REVISITED", " FOR THE SHACK", " IN THE CAR",
                               " FROM SCRAP ALUMINUM", " WITH A MICROCONTROLLER", " FOR APARTMENT DWELLERS",
                               " - A REVIEW", " - SOME NOTES", " FOR CONTESTERS"};

constexpr Words<30> Prefixes = {"VE1", "VE2", "VE3", "VE4", "VE5", "VE6", "VE7", "VE8", "VE9", "VA3",
                                "VA7", "VO1", "VO2", "VY1", "W1",  "W6",  "K2",  "K4",  "N5",  "N8",
                                "G3",  "G4",  "DL1", "PA0", "JA1", "VK2", "ZL1", "F6",  "OH2", "SM5"};

constexpr Words<12> Months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

template <std::size_t N>
std::string_view Pick(Random& random, const Words<N>& words) {
  return words[random.Below(N)];
}

void AppendNumber(std::string& out, std::size_t value) { out += std::to_string(value); }

constexpr int EndingKinds = 4;

// One of the endings that give a title its length; each kind is used once
// in a title at most.
void AppendEnding(std::string& out, Random& random, int kind) {
  switch (kind) {
    case 0:
      out += " FOR ";
      out += Pick(random, Bands);
      break;
    case 1:
      out += " FOR ";
      out += Pick(random, Modes);
      break;
    case 2:
      out += " - PART ";
      AppendNumber(out, 1 + random.Below(4));
      break;
    default:
      out += Pick(random, Fillers);
  }
}

}  // namespace

std::uint64_t Random::Next() {
  // The state moves on by an odd constant modulo 2^64, so it takes every value once before it
  // comes round; the shifts and products then mix it into the result.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::size_t Random::Below(std::size_t n) {
  // The high half of the 128-bit product scales Next() to the range without a division: for n = 4,
  // a draw of 2^63 gives 2. For n = 0 the result is 0.
  return static_cast<std::size_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
}

// The year is part of the starting state, so the years of one set differ, and none goes on from
// the generator state of the year before.
IndexLines::IndexLines(std::uint64_t seed, int year)
    : random_(seed * 0x100000001B3ULL + static_cast<std::uint64_t>(year)) {}

void IndexLines::AppendCallSign(std::string& out) {
  out += Pick(random_, Prefixes);
  const std::size_t letters = 2 + random_.Below(2);
  for (std::size_t i = 0; i < letters; ++i) out += static_cast<char>('A' + random_.Below(26));
}

void IndexLines::AppendPages(std::string& out) {
  out += ' ';
  out += Pick(random_, Months);
  const std::size_t first = 1 + random_.Below(120);
  // With first at 23, no further pages give " P.23" and four more give " PP.23-27".
  const std::size_t more = random_.Below(6);
  out += more == 0 ? " P." : " PP.";
  AppendNumber(out, first);
  if (more == 0) return;
  out += '-';
  AppendNumber(out, first + more);
}

// Title, call sign, month and pages: "A SIMPLE SWR BRIDGE FOR 2 METRE - VE3ABC - MAR PP.23-27".
void IndexLines::AppendReference(std::string& out, bool rare) {
  const std::size_t start = out.size();
  // The + 1 lets the target reach MaxReference: Below(81) gives 0 to 80, so the target is 40 to
  // 120.
  const std::size_t target = MinReference + random_.Below(MaxReference - MinReference + 1);
  out += Pick(random_, Leads);
  if (rare) {
    out += Pick(random_, RareSubjects);
  } else {
    out += random_.Below(AntennaOdds) == 0 ? Pick(random_, AntennaSubjects) : Pick(random_, Subjects);
  }
  // The tail is built before the endings, because its length counts towards the target although it
  // is appended last.
  std::string tail = " - ";
  AppendCallSign(tail);
  tail += " -";
  AppendPages(tail);
  // Endings are at most 25 characters, so a title stopped for length is
  // longer than the shortest reference; so is one with every kind of ending.
  std::string ending;
  // Four kinds make the full mask 15, which ends the loop when a short title has used every ending
  // and still misses the target.
  for (unsigned used = 0; out.size() - start + tail.size() < target && used != (1u << EndingKinds) - 1;) {
    const int kind = static_cast<int>(random_.Below(EndingKinds));
    if ((used & (1u << kind)) != 0) continue;
    used |= 1u << kind;
    ending.clear();
    AppendEnding(ending, random_, kind);
    // Tested before the ending is added, so that no ending takes the reference past MaxReference.
    if (out.size() - start + ending.size() + tail.size() > MaxReference) break;
    out += ending;
  }
  out += tail;
}

void IndexLines::Append(std::string& out, bool rare) {
  // The first line has nothing to repeat, and a rare line must hold the rare word, so neither is a
  // repeat; no number is drawn for them here.
  const bool repeat = !last_.empty() && !rare && random_.Below(RepeatOdds) == 0;
  const std::size_t topic = 1 + random_.Below(63);
  out += static_cast<char>('0' + topic / 10);
  out += static_cast<char>('0' + topic % 10);
  out += ' ';
  const std::size_t start = out.size();
  if (repeat) {
    out += last_;
  } else {
    AppendReference(out, rare);
    // Copied before the CR LF goes on, so that a repeat does not bring a second line end.
    last_.assign(out, start);
  }
  out += "\r\n";
}

YearFile MakeYearFile(std::uint64_t seed, int year, std::size_t minBytes, std::uint64_t minLines,
                      std::uint64_t firstLine) {
  YearFile file;
  // The last line starts below minBytes and adds at most MaxReference + 5 bytes, three for the
  // topic code and two for CR LF, so a file sized by minBytes alone does not reallocate.
  file.bytes.reserve(minBytes + 2 * (MaxReference + 5));
  IndexLines lines(seed, year);
  while (file.bytes.size() < minBytes || file.lines < minLines) {
    const std::uint64_t number = firstLine + file.lines;
    // With firstLine 999900, the line at index 877 has number 1000777 and gets the rare word.
    lines.Append(file.bytes, number % RarePeriod == RareOffset);
    ++file.lines;
  }
  return file;
}

}  // namespace zok::bench
