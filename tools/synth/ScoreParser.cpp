/*
 * Turns score text into a Score in two passes and throws ParseError, with the source name and
 * line, at the first mistake. The first pass applies settings, builds instruments and drums, and
 * stores patterns and voices as raw tokens. The second pass expands each voice into events counted
 * in beats, following pattern calls recursively, and converts them to seconds. Because voices wait
 * for the second pass, they may stand above the instruments, patterns, drums and tempo they depend
 * on. A last step settles the total length and checks the voices against it.
 */
#include "tools/synth/ScoreParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace synth {
namespace {

// Holds at least one token whenever SplitLines returns it, so the parser reads tokens[0] without a
// check.
struct Line {
  int number = 0;
  std::vector<std::string> tokens;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  // `<=` lets a last line without a newline through. Text that ends in a newline yields one more
  // empty line, which is dropped below.
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view raw = text.substr(pos, eol - pos);
    // Blank and comment lines are counted too, so the numbers in messages match the source text.
    ++number;
    Line line{number, {}};
    std::size_t i = 0;
    while (i < raw.size()) {
      while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
      std::size_t start = i;
      while (i < raw.size() && !std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
      if (i == start) break;
      std::string token(raw.substr(start, i - start));
      // Only a '#' that opens a token starts a comment, so the sharp in F#5 survives.
      if (token[0] == '#') break;
      line.tokens.push_back(std::move(token));
    }
    if (!line.tokens.empty()) lines.push_back(std::move(line));
    pos = eol + 1;
  }
  return lines;
}

// Limiting names to letters, digits and '_' keeps them free of the signs that Token and
// PlayPattern split on, such as '+', ':', '*' and '^'.
bool IsName(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

std::optional<double> ToNumber(std::string_view s) {
  // from_chars does not accept a leading '+', so it is removed first.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up, so "12x" is refused. from_chars also reads "inf" and "nan",
  // which isfinite turns away; the range checks in the callers can therefore rely on ordinary
  // comparisons.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Only `s` is lowered, so `suffix` must be given in lower case: "440Hz" matches "hz".
bool EndsWith(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])));
    if (a != suffix[i]) return false;
  }
  return true;
}

// Bounds that keep a runaway score (a repeat of a repeat of ...) from eating the machine.
constexpr std::size_t kMaxEvents = 200000;
constexpr double kMaxSeconds = 600;

// `header` keeps the keyword as its first token, followed by the name and options; `body` leaves
// out the closing 'end'.
struct Block {
  int line = 0;
  std::vector<std::string> header;
  std::vector<Line> body;
};

// A note or hit in beats, before the tempo turns it into seconds.
struct BeatEvent {
  // Start position counted from the beginning of the voice; `beats` is the length. One beat is a
  // quarter note whatever the meter.
  double beat = 0;
  double beats = 0;
  double freq = 0;
  double freqEnd = 0;
  int drum = -1;
  double velocity = 1;
};

// Serves one score: Parse moves the result out at the end, and the members hold what the first
// pass leaves for the second.
class Parser {
 public:
  Parser(std::string_view text, std::string name) : name_(std::move(name)), lines_(SplitLines(text)) {}

  // The order matters. BuildTrack looks up instruments, patterns and drums that CollectBlocks must
  // have gathered, and Finish compares the length with what BuildTrack measured.
  Score Parse() {
    score_.name = name_;
    CollectBlocks();
    for (const Block& voice : voices_) BuildTrack(voice);
    Finish();
    return std::move(score_);
  }

 private:
  // Being noreturn, it lets callers use an optional or an iterator straight after the check that
  // calls it.
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw ParseError(name_ + ":" + std::to_string(line) + ": " + what, line);
  }

  // Both bounds are inclusive. `what` names the value in the message, and the original token is
  // quoted so the writer can find it.
  double Number(const std::string& token, int line, const char* what, double lo, double hi) const {
    auto value = ToNumber(token);
    if (!value) Fail(line, std::string("expected a number for ") + what + ", got '" + token + "'");
    if (*value < lo || *value > hi) {
      Fail(line, std::string(what) + " " + token + " is outside " + Format(lo) + ".." + Format(hi));
    }
    return *value;
  }

  static std::string Format(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }

  // "5ms", "0.2s" or "0.2" (seconds).
  double Seconds(const std::string& token, int line, const char* what, double hi = 60) const {
    std::string_view s = token;
    double scale = 1;
    // "ms" has to be tried before "s", since "5ms" ends in both. It then becomes 5 * 0.001 = 0.005
    // seconds.
    if (EndsWith(s, "ms")) {
      s.remove_suffix(2);
      scale = 0.001;
    } else if (EndsWith(s, "s")) {
      s.remove_suffix(1);
    }
    auto value = ToNumber(s);
    if (!value) Fail(line, std::string("expected a time for ") + what + ", got '" + token + "'");
    double seconds = *value * scale;
    if (seconds < 0 || seconds > hi) Fail(line, std::string(what) + " " + token + " is out of range");
    return seconds;
  }

  // The unit is optional, so "440" and "440hz" give the same value.
  double Hertz(const std::string& token, int line, const char* what) const {
    std::string_view s = token;
    if (EndsWith(s, "hz")) s.remove_suffix(2);
    auto value = ToNumber(s);
    if (!value || *value < 1 || *value > 22000) {
      Fail(line, std::string("expected a frequency (1..22000 Hz) for ") + what + ", got '" + token + "'");
    }
    return *value;
  }

  // Linear gain, or decibels with a `dB` suffix.
  double Gain(const std::string& token, int line) const {
    std::string_view s = token;
    if (EndsWith(s, "db")) {
      s.remove_suffix(2);
      auto db = ToNumber(s);
      if (!db || *db > 24 || *db < -96) Fail(line, "expected a gain in dB (-96..24), got '" + token + "'");
      // Amplitude decibels: -6 dB gives about 0.5 and 0 dB gives 1. Without the suffix the number
      // is taken as the linear factor itself, so "6" and "6dB" differ.
      return std::pow(10.0, *db / 20.0);
    }
    auto value = ToNumber(s);
    if (!value || *value < 0 || *value > 16) Fail(line, "expected a gain (0..16 or dB), got '" + token + "'");
    return *value;
  }

  // Unlike Gain, a bare number already means decibels here, and the value is returned without
  // conversion to a linear factor.
  double Decibels(const std::string& token, int line, double lo, double hi) const {
    std::string_view s = token;
    if (EndsWith(s, "db")) s.remove_suffix(2);
    auto value = ToNumber(s);
    if (!value || *value < lo || *value > hi) {
      Fail(line, "expected decibels (" + Format(lo) + ".." + Format(hi) + "), got '" + token + "'");
    }
    return *value;
  }

  // Splits at the first '='. A token without one gets an empty value, which the callers refuse
  // either directly or because it is not a number.
  static std::pair<std::string, std::string> SplitKeyValue(const std::string& token) {
    auto eq = token.find('=');
    if (eq == std::string::npos) return {token, ""};
    return {token.substr(0, eq), token.substr(eq + 1)};
  }

  // ---- pass 1: settings and blocks ----

  void CollectBlocks() {
    std::size_t i = 0;
    while (i < lines_.size()) {
      const Line& line = lines_[i];
      const std::string& word = line.tokens[0];
      if (word == "instrument" || word == "pattern" || word == "voice" || word == "drums") {
        // ReadBlock consumes the whole block and returns the index after its 'end', so an 'end'
        // met in this loop has nothing to close.
        i = ReadBlock(i);
      } else if (word == "end") {
        Fail(line.number, "'end' without a block to close");
      } else {
        Setting(line);
        ++i;
      }
    }
  }

  // Reads from the opening line at `i` up to 'end', then files the block by kind. Instruments are
  // parsed at once; patterns and voices are only stored.
  std::size_t ReadBlock(std::size_t i) {
    Block block;
    block.line = lines_[i].number;
    block.header = lines_[i].tokens;
    const std::string kind = block.header[0];
    std::size_t j = i + 1;
    for (; j < lines_.size(); ++j) {
      const auto& tokens = lines_[j].tokens;
      if (tokens[0] == "end") {
        if (tokens.size() > 1) Fail(lines_[j].number, "'end' takes nothing after it");
        break;
      }
      static const std::set<std::string> kOpeners{"instrument", "pattern", "voice", "drums"};
      // Blocks do not nest, so an opener here most likely means a forgotten 'end'. Stopping now
      // reports the place instead of swallowing the following blocks.
      if (kOpeners.count(tokens[0])) {
        Fail(lines_[j].number, "'" + tokens[0] + "' inside the " + kind + " block opened on line " +
                                   std::to_string(block.line) + " (missing 'end'?)");
      }
      block.body.push_back(lines_[j]);
    }
    // The loop ran out of lines without meeting 'end'. The opening line is reported, as that is
    // the block to mend.
    if (j == lines_.size()) {
      Fail(block.line, "the " + kind + " block is not closed with 'end'");
    }
    if (block.header.size() < 2 || !IsName(block.header[1])) {
      Fail(block.line, kind + " needs a name");
    }
    const std::string& name = block.header[1];
    // The kind is part of the key, so an instrument and a pattern may share a name. Voices and
    // drum tracks skip this set and are compared with each other below.
    if ((kind == "instrument" || kind == "pattern") && !names_.insert(kind + ":" + name).second) {
      Fail(block.line, kind + " '" + name + "' is defined twice");
    }
    if (kind == "instrument") {
      ParseInstrument(block);
    } else if (kind == "pattern") {
      if (block.header.size() > 2) Fail(block.line, "pattern takes only a name");
      // Kept as tokens because the same pattern can sound different at each call, depending on the
      // caller's velocity and transposition.
      patterns_[name] = block;
    } else {
      for (const Block& other : voices_) {
        if (other.header[1] == name) Fail(block.line, "voice '" + name + "' is defined twice");
      }
      voices_.push_back(block);
    }
    return j + 1;
  }

  // Handles one statement outside a block. A repeated setting such as tempo replaces the earlier
  // value, and the final one applies to every voice.
  void Setting(const Line& line) {
    const auto& t = line.tokens;
    const std::string& word = t[0];
    // `n` counts the keyword as well, so need(2) asks for one value.
    auto need = [&](std::size_t n) {
      if (t.size() != n) Fail(line.number, "'" + word + "' takes " + std::to_string(n - 1) + " value(s)");
    };
    if (word == "tempo") {
      need(2);
      score_.tempo = Number(t[1], line.number, "tempo", 20, 400);
    } else if (word == "meter") {
      need(2);
      auto slash = t[1].find('/');
      // Without a slash both halves stay empty and fail the test below.
      auto num = slash == std::string::npos ? std::nullopt : ToNumber(t[1].substr(0, slash));
      auto den = slash == std::string::npos ? std::nullopt : ToNumber(t[1].substr(slash + 1));
      if (!num || !den || *num < 1 || *num > 32 || (*den != 2 && *den != 4 && *den != 8 && *den != 16)) {
        Fail(line.number, "meter must look like 4/4, 3/4 or 6/8, got '" + t[1] + "'");
      }
      // Converts to quarter notes: 6/8 gives 6 * 4 / 8 = 3 beats per bar.
      score_.barBeats = *num * 4.0 / *den;
    } else if (word == "loop") {
      need(2);
      if (t[1] != "on" && t[1] != "off") Fail(line.number, "loop is 'on' or 'off'");
      score_.loop = t[1] == "on";
    } else if (word == "length") {
      if (t.size() != 2 && t.size() != 3) Fail(line.number, "length takes a count and optionally 'bars' or 'beats'");
      // Stored as written, because a meter line further down can still change how many beats a bar
      // has. Finish does the conversion.
      lengthCount_ = Number(t[1], line.number, "length", 0.001, 100000);
      lengthInBars_ = t.size() == 3 && t[2] == "bars";
      if (t.size() == 3 && t[2] != "bars" && t[2] != "beats") Fail(line.number, "length unit is 'bars' or 'beats'");
      lengthLine_ = line.number;
    } else if (word == "peak") {
      need(2);
      // Asking for a peak is what switches normalising on.
      score_.normalize = true;
      score_.peakDb = Decibels(t[1], line.number, -40, 0);
    } else if (word == "gain") {
      need(2);
      score_.gainDb = Decibels(t[1], line.number, -60, 24);
    } else if (word == "reverb") {
      // The word alone is enough to enable the reverb; settings not given keep their defaults.
      score_.reverb.enabled = true;
      for (std::size_t i = 1; i < t.size(); ++i) {
        auto [key, value] = SplitKeyValue(t[i]);
        if (key == "size") score_.reverb.size = Number(value, line.number, "reverb size", 0, 1);
        else if (key == "damp") score_.reverb.damp = Number(value, line.number, "reverb damp", 0, 1);
        else if (key == "width") score_.reverb.width = Number(value, line.number, "reverb width", 0, 1);
        else Fail(line.number, "unknown reverb setting '" + t[i] + "' (size, damp, width)");
      }
    } else if (word == "humanize") {
      for (std::size_t i = 1; i < t.size(); ++i) {
        auto [key, value] = SplitKeyValue(t[i]);
        // The jitter is limited to 50 ms.
        if (key == "time") score_.humanizeTime = Seconds(value, line.number, "humanize time", 0.05);
        else if (key == "vel") score_.humanizeVelocity = Number(value, line.number, "humanize vel", 0, 0.5);
        else Fail(line.number, "unknown humanize setting '" + t[i] + "' (time, vel)");
      }
    } else if (word == "drum") {
      ParseDrum(line);
    } else {
      Fail(line.number, "unknown statement '" + word + "'");
    }
  }

  // Starts from the defaults of Instrument and lets each line overwrite some of them, so the order
  // of lines matters only when one setting is given twice.
  void ParseInstrument(const Block& block) {
    if (block.header.size() > 2) Fail(block.line, "instrument takes only a name");
    Instrument inst;
    inst.name = block.header[1];
    for (const Line& line : block.body) {
      const auto& t = line.tokens;
      const std::string& word = t[0];
      int n = line.number;
      // Bounds on the token count, with the keyword included.
      auto need = [&](std::size_t lo, std::size_t hi) {
        if (t.size() < lo || t.size() > hi) Fail(n, "wrong number of values for '" + word + "'");
      };
      if (word == "osc") {
        // One keyword plus pairs makes an odd number of tokens.
        if (t.size() < 3 || t.size() % 2 == 0) Fail(n, "osc takes pairs of wave and level");
        // Clears the default full-level sine, so that only the waves named on this line sound.
        inst.mix.fill(0);
        for (std::size_t i = 1; i < t.size(); i += 2) {
          static const std::map<std::string, Wave> kWaves{{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                                                          {"square", Wave::Square}, {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
          auto it = kWaves.find(t[i]);
          if (it == kWaves.end()) Fail(n, "unknown wave '" + t[i] + "' (sine, triangle, square, saw, noise)");
          inst.mix[static_cast<int>(it->second)] = Number(t[i + 1], n, "wave level", 0, 4);
        }
      } else if (word == "width") {
        need(2, 2);
        inst.pulseWidth = Number(t[1], n, "pulse width", 0.05, 0.95);
      } else if (word == "unison") {
        need(3, 3);
        // The cast drops a fraction, so 2.9 gives two copies. The range check runs first and keeps
        // the count within 1..7.
        inst.unison = static_cast<int>(Number(t[1], n, "unison count", 1, 7));
        inst.unisonCents = Number(t[2], n, "unison spread", 0, 100);
      } else if (word == "adsr") {
        need(5, 5);
        inst.env.attack = Seconds(t[1], n, "attack", 10);
        if (inst.env.attack < kMinAttack) Fail(n, "attack " + t[1] + " is shorter than 2ms and would click");
        inst.env.decay = Seconds(t[2], n, "decay", 30);
        // A sustain of 0 marks a percussive sound: RenderNote then ends the hold after attack plus
        // decay, however long the note is written.
        inst.env.sustain = Number(t[3], n, "sustain", 0, 1);
        // EnvelopeAt divides by the release, so a written 0 is raised to 5 ms.
        inst.env.release = std::max(Seconds(t[4], n, "release", 30), 0.005);
      } else if (word == "vibrato") {
        need(3, 4);
        inst.vibratoRate = Number(t[1], n, "vibrato rate", 0, 40);
        inst.vibratoDepth = Number(t[2], n, "vibrato depth", 0, 2);
        if (t.size() == 4) inst.vibratoDelay = Seconds(t[3], n, "vibrato delay", 10);
      } else if (word == "filter") {
        need(3, 6);
        static const std::map<std::string, FilterMode> kModes{
            {"lowpass", FilterMode::LowPass}, {"highpass", FilterMode::HighPass}, {"bandpass", FilterMode::BandPass}};
        auto it = kModes.find(t[1]);
        if (it == kModes.end()) Fail(n, "unknown filter '" + t[1] + "' (lowpass, highpass, bandpass)");
        inst.filter = it->second;
        inst.cutoff = Hertz(t[2], n, "cutoff");
        // `i` walks over the optional values. In "filter lowpass 800 2 keytrack 0.5" it goes from
        // 3 to 4 after the Q and to 6 after the keytrack pair, which equals the token count.
        // Anything left over is an error.
        std::size_t i = 3;
        if (i < t.size() && t[i] != "keytrack") inst.resonance = Number(t[i++], n, "filter Q", 0.3, 12);
        if (i < t.size()) {
          if (t[i] != "keytrack" || i + 1 >= t.size()) Fail(n, "expected 'keytrack AMOUNT' after the filter");
          inst.keyTrack = Number(t[i + 1], n, "keytrack", 0, 1);
          i += 2;
        }
        if (i != t.size()) Fail(n, "too many values for 'filter'");
      } else if (word == "fenv") {
        need(4, 4);
        inst.filterEnvOctaves = Number(t[1], n, "filter envelope", -8, 8);
        inst.filterEnvAttack = std::max(Seconds(t[2], n, "filter attack", 10), kMinAttack);
        // RenderNote divides by this decay, so it must stay above 0.
        inst.filterEnvDecay = std::max(Seconds(t[3], n, "filter decay", 30), 0.001);
      } else if (word == "fm") {
        need(3, 4);
        inst.fmRatio = Number(t[1], n, "fm ratio", 0.01, 32);
        inst.fmIndex = Number(t[2], n, "fm index", 0, 20);
        if (t.size() == 4) inst.fmDecay = Seconds(t[3], n, "fm decay", 30);
      } else if (word == "bend") {
        need(3, 3);
        inst.bendSemitones = Number(t[1], n, "bend", -48, 48);
        // The bend acts only while the time is below bendTime, so a length of 0 would silence it
        // completely.
        inst.bendTime = std::max(Seconds(t[2], n, "bend time", 10), 0.001);
      } else if (word == "gate") {
        need(2, 2);
        inst.gate = Number(t[1], n, "gate", 0.05, 1);
      } else if (word == "gain") {
        need(2, 2);
        inst.gain = Gain(t[1], n);
      } else {
        Fail(n, "unknown instrument setting '" + word + "'");
      }
    }
    // Reached when an osc line gives only zero levels; such an instrument could produce nothing
    // but silence.
    if (std::all_of(inst.mix.begin(), inst.mix.end(), [](double v) { return v == 0; })) {
      Fail(block.line, "instrument '" + inst.name + "' has no oscillator level above 0");
    }
    score_.instruments.push_back(std::move(inst));
  }

  void ParseDrum(const Line& line) {
    const auto& t = line.tokens;
    int n = line.number;
    if (t.size() < 3) Fail(n, "drum needs a name and a kind");
    // Token reads "r" as a rest and 'v' plus a digit as a velocity before it looks for drums, so a
    // drum with such a name could not be played.
    if (!IsName(t[1]) || t[1] == "r" || (t[1][0] == 'v' && t[1].size() > 1 && std::isdigit(static_cast<unsigned char>(t[1][1])))) {
      Fail(n, "'" + t[1] + "' cannot name a drum");
    }
    if (!names_.insert("drum:" + t[1]).second) Fail(n, "drum '" + t[1] + "' is defined twice");
    DrumSound d;
    d.name = t[1];
    // Defaults per kind: pitch, end pitch, sweep, decay, noise, cutoff.
    struct Preset { DrumKind kind; double pitch, pitchEnd, sweep, decay, noise, cutoff; };
    static const std::map<std::string, Preset> kKinds{
        {"kick", {DrumKind::Kick, 150, 45, 0.04, 0.28, 0.06, 3000}},
        {"snare", {DrumKind::Snare, 190, 160, 0.03, 0.15, 0.65, 2500}},
        {"hat", {DrumKind::Hat, 400, 400, 0, 0.045, 0.7, 8000}},
        {"cymbal", {DrumKind::Cymbal, 420, 420, 0, 0.9, 0.75, 5500}},
        {"gong", {DrumKind::Gong, 180, 172, 0.35, 1.8, 0.05, 1200}},
        {"block", {DrumKind::Block, 900, 880, 0.02, 0.05, 0.1, 2500}},
        {"jingle", {DrumKind::Jingle, 6500, 6500, 0, 0.12, 0.5, 7000}},
    };
    auto kind = kKinds.find(t[2]);
    if (kind == kKinds.end()) Fail(n, "unknown drum kind '" + t[2] + "' (kick, snare, hat, cymbal, gong, block, jingle)");
    // The preset fills every field first, and the key=value options then replace single ones. It
    // stays in use after the loop for its pitch ratio.
    const Preset& p = kind->second;
    d.kind = p.kind;
    d.pitch = p.pitch;
    d.pitchEnd = p.pitchEnd;
    d.sweep = p.sweep;
    d.decay = p.decay;
    d.noise = p.noise;
    d.cutoff = p.cutoff;
    // Tells a given sweep end from the preset's. A kick with pitch=300 and no `to` ends at 300 *
    // 45 / 150 = 90 Hz.
    bool endGiven = false;
    for (std::size_t i = 3; i < t.size(); ++i) {
      auto [key, value] = SplitKeyValue(t[i]);
      if (value.empty()) Fail(n, "expected key=value, got '" + t[i] + "'");
      if (key == "pitch") d.pitch = Hertz(value, n, "pitch");
      else if (key == "to") { d.pitchEnd = Hertz(value, n, "to"); endGiven = true; }
      else if (key == "sweep") d.sweep = Seconds(value, n, "sweep", 10);
      else if (key == "decay") d.decay = std::max(Seconds(value, n, "decay", 10), 0.005);
      else if (key == "noise") d.noise = Number(value, n, "noise", 0, 1);
      else if (key == "cutoff") d.cutoff = Hertz(value, n, "cutoff");
      else if (key == "gain") d.gain = Gain(value, n);
      else Fail(n, "unknown drum setting '" + key + "' (pitch, to, sweep, decay, noise, cutoff, gain)");
    }
    // A retuned drum without its own sweep end keeps the preset's sweep ratio.
    if (!endGiven) d.pitchEnd = d.pitch * (p.pitchEnd / p.pitch);
    score_.drums.push_back(std::move(d));
  }

  // ---- pass 2: voices ----

  struct Frame {
    // The sticky values live in a frame so that each pattern call can have its own set and leave
    // the caller's untouched.
    double beats = 1;      // sticky length
    double velocity = 1;   // sticky velocity
    // What a velocity token multiplies: 1 in a voice, and the caller's current velocity inside a
    // pattern.
    double baseVelocity = 1;
    int transpose = 0;
  };

  // Builds one track from a stored voice. It resolves the instrument, reads the header options,
  // expands the body into beats and then turns beats into seconds.
  void BuildTrack(const Block& block) {
    Track track;
    track.name = block.header[1];
    track.line = block.line;
    track.drums = block.header[0] == "drums";
    // Index of the first key=value option: 2 after "drums NAME", 3 once the instrument name is
    // taken as well.
    std::size_t first = 2;
    // Only melodic voices use this. They take the instrument's gate below, and a gate option in
    // the header overrides it.
    double gate = -1;
    int transpose = 0;
    if (!track.drums) {
      if (block.header.size() < 3) Fail(block.line, "voice needs an instrument after its name");
      const std::string& instName = block.header[2];
      auto it = std::find_if(score_.instruments.begin(), score_.instruments.end(),
                             [&](const Instrument& i) { return i.name == instName; });
      if (it == score_.instruments.end()) Fail(block.line, "unknown instrument '" + instName + "'");
      track.instrument = static_cast<int>(it - score_.instruments.begin());
      gate = it->gate;
      first = 3;
    }
    for (std::size_t i = first; i < block.header.size(); ++i) {
      auto [key, value] = SplitKeyValue(block.header[i]);
      if (value.empty()) Fail(block.line, "expected key=value, got '" + block.header[i] + "'");
      if (key == "pan") track.pan = Number(value, block.line, "pan", -1, 1);
      else if (key == "gain") track.gain = Gain(value, block.line);
      else if (key == "send") track.send = Number(value, block.line, "send", 0, 1);
      else if (key == "transpose" && !track.drums) transpose = static_cast<int>(Number(value, block.line, "transpose", -48, 48));
      else if (key == "gate" && !track.drums) gate = Number(value, block.line, "gate", 0.05, 1);
      else Fail(block.line, "unknown voice setting '" + key + "'");
    }
    std::vector<BeatEvent> events;
    double beat = 0;
    Frame frame;
    frame.transpose = transpose;
    std::vector<std::string> stack;
    Expand(block.body, track.drums, frame, beat, events, stack);
    // Rests create no events, so a voice made only of rests is refused too.
    if (events.empty()) Fail(block.line, "voice '" + track.name + "' has no notes");
    double secondsPerBeat = 60.0 / score_.tempo;
    for (const BeatEvent& e : events) {
      if (track.drums) {
        // A hit has no length; its written one only moves the beat forward.
        track.hits.push_back({e.beat * secondsPerBeat, e.drum, e.velocity});
      } else {
        // The gate shortens the hold but not the distance to the next note. At tempo 120 a quarter
        // lasts 0.5 s and a gate of 0.92 holds it for 0.46 s.
        track.notes.push_back({e.beat * secondsPerBeat, e.beats * secondsPerBeat * gate, e.freq, e.freqEnd, e.velocity});
      }
    }
    // The end position includes trailing rests. It is pushed together with the track, so both
    // lists share their indexes.
    trackBeats_.push_back(beat);
    score_.tracks.push_back(std::move(track));
  }

  // Runs the tokens of a voice or pattern. `beat` and `out` are shared by every nesting level, so
  // a pattern moves its caller forward, while `frame` belongs to this level.
  void Expand(const std::vector<Line>& body, bool drums, Frame& frame, double& beat, std::vector<BeatEvent>& out,
              std::vector<std::string>& stack) {
    for (const Line& line : body) {
      for (const std::string& token : line.tokens) Token(token, line.number, drums, frame, beat, out, stack);
    }
  }

  void Token(const std::string& token, int n, bool drums, Frame& frame, double& beat, std::vector<BeatEvent>& out,
             std::vector<std::string>& stack) {
    if (token == "|") {
      // Counted from the start of the voice, even inside a pattern, so a pattern's bar lines hold
      // only if it is entered at a matching position.
      double bars = beat / score_.barBeats;
      // The tolerance is needed because thirds from triplets do not add up exactly.
      if (std::abs(bars - std::round(bars)) > 1e-6) {
        // In 4/4, beat 7 is 1.75 bars, reported as 3 beats into bar 2. The small addition stops a
        // value just under a whole bar from being rounded down.
        double inBar = beat - std::floor(bars + 1e-9) * score_.barBeats;
        Fail(n, "bar check failed: the bar line falls " + Format(inBar) + " beat(s) into bar " +
                    std::to_string(static_cast<int>(std::floor(bars + 1e-9)) + 1));
      }
      return;
    }
    if (token[0] == '@') {
      PlayPattern(token, n, drums, frame, beat, out, stack);
      return;
    }
    if (token[0] == 'v' && token.size() > 1 && (std::isdigit(static_cast<unsigned char>(token[1])) || token[1] == '.')) {
      // Relative to the base and not to the previous velocity, so writing v0.5 twice still gives
      // half.
      frame.velocity = frame.baseVelocity * Number(token.substr(1), n, "velocity", 0, 4);
      return;
    }
    std::string head = token;
    auto colon = token.find(':');
    if (colon != std::string::npos) {
      head = token.substr(0, colon);
      // The length stays for the tokens that follow, rests included: in "C4:e D4" both notes are
      // eighths.
      frame.beats = Duration(token.substr(colon + 1), n);
    }
    if (head.empty()) Fail(n, "'" + token + "' has a length but nothing to play");
    if (head != "r") {
      std::size_t start = 0;
      // Each part of a chord becomes its own event at the same beat, so "C4+E4+G4:h" adds three.
      // The length is already cut off, so a '+' inside it is not mistaken for a chord.
      while (true) {
        std::size_t plus = head.find('+', start);
        std::string part = head.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part.empty()) Fail(n, "empty part in '" + token + "'");
        BeatEvent e;
        e.beat = beat;
        e.beats = frame.beats;
        e.velocity = frame.velocity;
        if (drums) {
          // The event stores the index into score_.drums, which no longer grows in this pass.
          auto it = std::find_if(score_.drums.begin(), score_.drums.end(), [&](const DrumSound& d) { return d.name == part; });
          if (it == score_.drums.end()) Fail(n, "unknown drum '" + part + "'");
          e.drum = static_cast<int>(it - score_.drums.begin());
        } else {
          auto arrow = part.find('>');
          // Without an arrow, substr takes the whole part and freqEnd keeps its 0, meaning no
          // glide.
          e.freq = Pitch(part.substr(0, arrow), n, frame.transpose);
          if (arrow != std::string::npos) e.freqEnd = Pitch(part.substr(arrow + 1), n, frame.transpose);
        }
        out.push_back(e);
        // Checked at each event, so nested repeats stop as soon as they pass the limit instead of
        // filling memory first.
        if (out.size() > kMaxEvents) Fail(n, "more than " + std::to_string(kMaxEvents) + " notes in one voice");
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
    }
    // Advances once per token, after all chord parts, and for rests as well.
    beat += frame.beats;
    if (beat * 60.0 / score_.tempo > kMaxSeconds) Fail(n, "the voice runs past " + Format(kMaxSeconds) + " seconds");
  }

  // Plays "@name" with optional "*count" and "^semitones" in either order. The caller's frame is
  // only read, so lengths and velocities set in the pattern end with it.
  void PlayPattern(const std::string& token, int n, bool drums, const Frame& caller, double& beat,
                   std::vector<BeatEvent>& out, std::vector<std::string>& stack) {
    std::string name = token.substr(1);
    int times = 1;
    int shift = 0;
    auto mod = name.find_first_of("*^");
    if (mod != std::string::npos) {
      std::string rest = name.substr(mod);
      name = name.substr(0, mod);
      // Takes one modifier per turn. "*4^-5" first gives '*' with "4" and leaves "^-5", which then
      // sets the shift to -5. If a sign is repeated, the last value counts.
      while (!rest.empty()) {
        char op = rest[0];
        auto next = rest.find_first_of("*^", 1);
        std::string value = rest.substr(1, next == std::string::npos ? std::string::npos : next - 1);
        if (op == '*') times = static_cast<int>(Number(value, n, "repeat count", 1, 256));
        else shift = static_cast<int>(Number(value, n, "transposition", -48, 48));
        rest = next == std::string::npos ? "" : rest.substr(next);
      }
    }
    auto it = patterns_.find(name);
    if (it == patterns_.end()) Fail(n, "unknown pattern '" + name + "'");
    // The stack holds the patterns being played, so this catches a pattern that calls itself
    // directly or through others, which would otherwise recurse without end.
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
      Fail(n, "pattern '" + name + "' plays itself");
    }
    stack.push_back(name);
    for (int i = 0; i < times; ++i) {
      // A fresh frame for every repeat makes them alike: each starts with a length of one beat and
      // the caller's velocity.
      Frame inner;
      inner.velocity = inner.baseVelocity = caller.velocity;
      // Shifts add up through nested calls: a voice at +2 calling with ^-5 plays at -3.
      inner.transpose = caller.transpose + shift;
      Expand(it->second.body, drums, inner, beat, out, stack);
    }
    // Frees the name again, so the same pattern can be played later in the voice.
    stack.pop_back();
  }

  // Adds up tied lengths: "q+e" is 1 + 0.5 = 1.5 beats.
  double Duration(const std::string& text, int n) const {
    double total = 0;
    std::size_t start = 0;
    while (true) {
      std::size_t plus = text.find('+', start);
      std::string term = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      total += DurationTerm(term, n);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    if (total <= 0) Fail(n, "length ':" + text + "' is not positive");
    return total;
  }

  double DurationTerm(const std::string& term, int n) const {
    if (term.empty()) Fail(n, "missing length");
    if (EndsWith(term, "ms")) {
      auto ms = ToNumber(std::string_view(term).substr(0, term.size() - 2));
      if (!ms || *ms <= 0) Fail(n, "bad length '" + term + "'");
      // Turned into beats at the final tempo, which BuildTrack later undoes: 500ms at tempo 120 is
      // one beat, and so 0.5 s again.
      return *ms / 1000.0 * score_.tempo / 60.0;
    }
    static const std::map<char, double> kLetters{{'w', 4}, {'h', 2}, {'q', 1}, {'e', 0.5}, {'s', 0.25}, {'z', 0.125}};
    auto letter = kLetters.find(term[0]);
    if (letter != kLetters.end()) {
      double beats = letter->second;
      std::size_t i = 1;
      // The dot comes before the 3 when both are given. "q." is 1.5 beats, "e3" a third of a beat,
      // and "q.3" exactly 1.
      if (i < term.size() && term[i] == '.') { beats *= 1.5; ++i; }
      if (i < term.size() && term[i] == '3') { beats *= 2.0 / 3.0; ++i; }
      if (i != term.size()) Fail(n, "bad length '" + term + "' (w h q e s z, '.' dotted, '3' triplet)");
      return beats;
    }
    // A term without a letter is a plain count of beats.
    auto beats = ToNumber(term);
    if (!beats || *beats <= 0 || *beats > 1024) Fail(n, "bad length '" + term + "'");
    return *beats;
  }

  double Pitch(const std::string& text, int n, int transpose) const {
    // Pitches in hertz are transposed as well, by a factor of 2^(1/12) per semitone.
    if (EndsWith(text, "hz")) return Hertz(text, n, "pitch") * std::pow(2.0, transpose / 12.0);
    // Semitones above C, indexed from 'A'. Octave numbers change at C, which is why A and B hold
    // the largest values.
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Note letters must be upper case, which leaves the small 'b' free to mean flat.
    if (text.empty() || text[0] < 'A' || text[0] > 'G') Fail(n, "unknown pitch '" + text + "'");
    int semi = kSemis[text[0] - 'A'];
    std::size_t i = 1;
    if (i < text.size() && text[i] == '#') { ++semi; ++i; }
    else if (i < text.size() && text[i] == 'b') { --semi; ++i; }
    auto octave = ToNumber(std::string_view(text).substr(i));
    if (i >= text.size() || !octave || *octave != std::floor(*octave) || *octave < 0 || *octave > 9) {
      Fail(n, "unknown pitch '" + text + "' (like C4, F#5, Bb3 or 440hz)");
    }
    // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference below. The octave belongs to the letter, so
    // Cb4 comes out as 59, the same as B3.
    int midi = 12 * (static_cast<int>(*octave) + 1) + semi + transpose;
    double freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    // Tested after transposing, so a valid name can still fail. C0 at about 16.35 Hz just passes.
    if (freq < 16 || freq > 20000) Fail(n, "pitch '" + text + "' is out of hearing range");
    return freq;
  }

  void Finish() {
    if (score_.tracks.empty()) Fail(lines_.empty() ? 1 : lines_.back().number, "the score has no voices");
    double written = *std::max_element(trackBeats_.begin(), trackBeats_.end());
    double beats = written;
    if (lengthCount_ > 0) {
      // Eight bars of 6/8 are 8 * 3 = 24 beats.
      beats = lengthInBars_ ? lengthCount_ * score_.barBeats : lengthCount_;
      for (std::size_t i = 0; i < trackBeats_.size(); ++i) {
        // The slack absorbs rounding from triplets, so a voice that fills the length exactly is
        // accepted.
        if (trackBeats_[i] > beats + 1e-6) {
          Fail(score_.tracks[i].line, "voice '" + score_.tracks[i].name + "' runs " + Format(trackBeats_[i] - beats) +
                                          " beat(s) past the length set on line " + std::to_string(lengthLine_));
        }
      }
    }
    score_.length = beats * 60.0 / score_.tempo;
    // Only an explicit length can trigger this, because Token already stops voices at the same
    // limit; lengthLine_ is therefore set.
    if (score_.length > kMaxSeconds) Fail(lengthLine_, "the length runs past " + Format(kMaxSeconds) + " seconds");
  }

  std::string name_;
  std::vector<Line> lines_;
  Score score_;
  // Keys are "kind:name" for instruments, patterns and drums.
  std::set<std::string> names_;
  std::map<std::string, Block> patterns_;
  std::vector<Block> voices_;
  // Beats per track, in the same order as score_.tracks.
  std::vector<double> trackBeats_;
  // 0 means no length statement; Number refuses anything below 0.001, so the two cannot be
  // confused.
  double lengthCount_ = 0;
  bool lengthInBars_ = false;
  int lengthLine_ = 0;
};

}  // namespace

// Each call has its own Parser, so nothing carries over between scores. `text` is copied into
// tokens and needs to live only until the call returns.
Score ParseScore(std::string_view text, const std::string& sourceName) {
  return Parser(text, sourceName).Parse();
}

}  // namespace synth
