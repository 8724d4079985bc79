// The building-block file names (see building_block_file_names.h).
#include "meas/hadron/building_block_file_names.h"

#include <cstdlib>
#include <string>

namespace Veltra {

namespace {

const int kMaxWidth = 255;

std::string refusal(const std::string& pattern, const std::string& conversion,
                    const std::string& why) {
  return "BBFileNamePattern \"" + pattern + "\": conversion \"" + conversion + "\" " + why +
         "; the pattern takes only %c %d %c %d %c %d in that order, with flags and a width";
}

// text padded to width, on the left unless left-justified.
std::string padded(const std::string& text, int width, bool left, char fill) {
  // Text that already fills the width passes through uncut. The test also catches a negative
  // width, which would otherwise become a huge unsigned pad length.
  if (static_cast<int>(text.size()) >= width) return text;
  const std::string pad(width - text.size(), fill);
  return left ? text + std::string(width - text.size(), ' ') : pad + text;
}

// One %d of printf with the flags and width given, for a value >= 0 or < 0.
std::string formatInt(int value, const std::string& flags, int width) {
  const bool left = flags.find('-') != std::string::npos;
  const bool plus = flags.find('+') != std::string::npos;
  const bool space = flags.find(' ') != std::string::npos;
  // As in printf, '-' wins over '0' here and '+' wins over ' ' in the sign below.
  const bool zero = flags.find('0') != std::string::npos && !left;
  const long long v = value;
  const std::string digits = std::to_string(v < 0 ? -v : v);
  const std::string sign = v < 0 ? "-" : plus ? "+" : space ? " " : "";
  // Zeros go between sign and digits, so the sign is taken off the width first: 5 with flags "+0"
  // and width 4 pads "5" to 3 places and gives "+005".
  if (zero) {
    const int n = width - static_cast<int>(sign.size());
    return sign + padded(digits, n, false, '0');
  }
  return padded(sign + digits, width, left, ' ');
}

}  // namespace

std::string formatBBFileName(const std::string& pattern, const ZAM::multi1d<int>& mom) {
  if (mom.size() != 3)
    throw std::string("formatBBFileName: the momentum has ") + std::to_string(mom.size()) +
        " components, not 3";
  // The arguments in their fixed order: sign and magnitude of components 2, 1, 0.
  const char signs[3] = {mom[2] < 0 ? '-' : '+', mom[1] < 0 ? '-' : '+', mom[0] < 0 ? '-' : '+'};
  const int magnitudes[3] = {std::abs(mom[2]), std::abs(mom[1]), std::abs(mom[0])};
  std::string out;
  // An even index takes a sign and an odd one a magnitude, and next / 2 picks the component: index
  // 3 is the magnitude of mom[1].
  int next = 0;  // the index of the next argument, 0..5
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    size_t j = i + 1;
    // Uses up no argument, so "%%" may stand anywhere without shifting the sequence.
    if (j < pattern.size() && pattern[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    std::string flags;
    // Leading zeros count as flags, so "%03d" has flag 0 and width 3. '#' is collected too, so
    // that it is refused below as a flag and not as an unknown conversion.
    while (j < pattern.size() && std::string("-+ 0#").find(pattern[j]) != std::string::npos)
      flags += pattern[j++];
    std::string width_text;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') width_text += pattern[j++];
    // Runs from the '%' through the conversion letter, or to the end of the pattern when the
    // letter is missing, for use in the messages.
    const std::string conversion = pattern.substr(i, j < pattern.size() ? j - i + 1 : j - i);
    if (j >= pattern.size())
      throw refusal(pattern, conversion, "is not complete");
    const char c = pattern[j];
    if (c != 'c' && c != 'd') throw refusal(pattern, conversion, "is not allowed");
    if (next >= 6) throw refusal(pattern, conversion, "has no argument");
    const bool wants_char = next % 2 == 0;
    if ((c == 'c') != wants_char)
      throw refusal(pattern, conversion,
                    std::string("stands where the pattern takes %") + (wants_char ? "c" : "d"));
    if (flags.find_first_not_of(c == 'c' ? "-" : "-+ 0") != std::string::npos)
      throw refusal(pattern, conversion, "has a flag it does not take");
    // The length test comes first, so stoi sees at most three digits and cannot overflow.
    if (width_text.size() > 3 || (!width_text.empty() && std::stoi(width_text) > kMaxWidth))
      throw refusal(pattern, conversion, "has a width over 255");
    const int width = width_text.empty() ? 0 : std::stoi(width_text);
    if (c == 'c')
      out += padded(std::string(1, signs[next / 2]), width, flags.find('-') != std::string::npos,
                    ' ');
    else
      out += formatInt(magnitudes[next / 2], flags, width);
    ++next;
    // Leaves i on the conversion letter; the increment of the loop then steps past it.
    i = j;
  }
  return out;
}

}  // namespace Veltra
