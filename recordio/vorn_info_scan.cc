// The scanner and the element encoders of the record info XML (contracts
// in vorn_info.h): tags and elements are found by plain character search,
// values converted into fixed-size slots, and elements appended under a
// character budget. Texts come from files: every copy is bounded by its
// slot, and an over-long name or value is cut with a line on stderr.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"
#include "vorn_info.h"

namespace {

// Blank, tab, line feed and carriage return. Tag starts and value ends are trimmed with this set,
// whereas the items of an int list are split at blanks alone.
const char* const kWhite = " \t\n\r";

// cap counts the NUL, so at most cap - 1 characters are kept: a 70-character name with cap 64
// keeps 63. cap must be at least 1, because cap - 1 wraps for 0. src need not end at len, which
// lets callers copy a piece out of a longer text.
void copy_cut(char* dest, const char* src, size_t len, size_t cap) {
  if (len > cap - 1) len = cap - 1;
  std::memcpy(dest, src, len);
  dest[len] = '\0';
}

}  // namespace

const char* VORN_next_token(const char* text, const char* set) {
  return text + std::strcspn(text, set);
}

const char* VORN_next_nontoken(const char* text, const char* set) {
  return text + std::strspn(text, set);
}

// When no '<' is left, *left_angle points at the final NUL. VORN_get_tag_value relies on this to
// tell the end of the text from a tag, since an empty name alone would not distinguish them.
const char* VORN_next_tag(const char* text, char* tag, const char** left_angle) {
  tag[0] = '\0';
  const char* p = VORN_next_token(text, "<");
  *left_angle = p;
  if (*p == '\0') return p;
  p = VORN_next_nontoken(p + 1, kWhite);
  if (*p == '\0') return p;
  // The slash of an end tag stays in the name: "</dims>" gives "/dims". Stopping at a blank keeps
  // attributes out of it.
  const char* end = VORN_next_token(p, " >\t\n\r");
  size_t len = static_cast<size_t>(end - p);
  if (len > VORN_MAXTAG - 1) {
    recordio_report("VORN_next_tag: tag too long - truncated\n");
    len = VORN_MAXTAG - 1;
  }
  copy_cut(tag, p, len, VORN_MAXTAG);
  p = VORN_next_token(end, ">");
  if (*p == '>') ++p;
  return p;
}

// Takes the first tag, then walks over the following tags until one reads "/" plus that name. The
// first such end tag closes the element, so an element must not contain another of its own name.
const char* VORN_get_tag_value(const char* text, char* tag, char* value) {
  tag[0] = '\0';
  value[0] = '\0';
  const char* left;
  const char* p = VORN_next_tag(text, tag, &left);
  if (*p == '\0') return p;
  const char* start = VORN_next_nontoken(p, kWhite);
  if (*start == '\0') return start;

  char endtag[VORN_MAXTAG + 1];
  // One byte more than a tag holds, for the slash: 63 characters, the slash and the NUL make 65.
  std::snprintf(endtag, sizeof endtag, "/%s", tag);
  char t[VORN_MAXTAG];
  const char* q = start;
  const char* stop;
  for (;;) {
    // The search resumes behind the tag just read, so every round moves forward or reaches the end
    // of the text, and the loop ends on malformed input too.
    q = VORN_next_tag(q, t, &left);
    if (*left == '\0') {  // no end tag: the value runs to the end of the text
      stop = left;
      break;
    }
    if (std::strcmp(t, endtag) == 0) {
      stop = left;
      break;
    }
  }
  // For "<dims>4 4 4 8 </dims>" start is the first 4 and stop the '<' of the end tag: len is 8,
  // and the trimming below leaves the 7 characters "4 4 4 8".
  size_t len = static_cast<size_t>(stop - start);
  if (len > VORN_MAXVALUESTRING - 1) {
    recordio_report("VORN_get_tag_value: string truncated");
    len = VORN_MAXVALUESTRING - 1;
  }
  copy_cut(value, start, len, VORN_MAXVALUESTRING);
  size_t n = std::strlen(value);
  while (n > 0 && std::strchr(kWhite, value[n - 1]) != nullptr) value[--n] = '\0';
  return q;
}

// ---- Storing values ------------------------------------------------------------------

void VORN_decode_as_string(const char* tag, const char* value, VORN_TagString* slot) {
  if (std::strcmp(tag, slot->name) != 0) return;
  size_t len = std::strlen(value);
  if (len > VORN_MAXVALUESTRING - 1) recordio_report("VORN_decode_as_string: string truncated");
  copy_cut(slot->value, value, len, VORN_MAXVALUESTRING);
  // A repeated tag overwrites the value and raises the count to 2, which the occurrence checks
  // then refuse.
  ++slot->occur;
}

void VORN_decode_as_int(const char* tag, const char* value, VORN_TagInt* slot) {
  if (std::strcmp(tag, slot->name) != 0) return;
  // Decimal, leading white space skipped, stopping at the first other
  // character; no digits give 0. Values beyond an int are held at its ends.
  errno = 0;
  long v = std::strtol(value, nullptr, 10);
  // strtol saturates at the ends of a long. Where long is wider than int these two tests do the
  // rest: "3000000000" is stored as 2147483647.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  slot->value = static_cast<int>(v);
  ++slot->occur;
}

void VORN_decode_as_hex32(const char* tag, const char* value, VORN_TagHex32* slot) {
  if (std::strcmp(tag, slot->name) != 0) return;
  char* end = nullptr;
  // Base 16 takes either letter case and an optional 0x. end tells a real "0", which counts as
  // present, from a text without digits.
  unsigned long v = std::strtoul(value, &end, 16);
  if (end == value) return;  // no number read: not counted
  slot->value = static_cast<uint32_t>(v);
  ++slot->occur;
}

// "4 4 4 8 " fills value with 4, 4, 4, 8 and sets n to 4; runs of blanks and the trailing blank
// the encoder writes add no item. An empty list leaves the count alone, so a check reports the
// field as missing.
void VORN_decode_as_intlist(const char* tag, const char* value, VORN_TagIntList* slot) {
  if (std::strcmp(tag, slot->name) != 0) return;
  // Values separated by blanks only; each converted as decimal.
  int found = 0;
  bool exceeded = false;
  const char* p = value;
  for (;;) {
    p = VORN_next_nontoken(p, " ");
    if (*p == '\0') break;
    const char* end = VORN_next_token(p, " ");
    // Tested once a further item has been found, so a list of exactly 8 extents with trailing
    // blanks still passes.
    if (found == VORN_MAXINTARRAY) {
      exceeded = true;
      break;
    }
    char item[VORN_MAXVALUESTRING];
    copy_cut(item, p, static_cast<size_t>(end - p), sizeof item);
    long v = std::strtol(item, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    slot->value[found++] = static_cast<int>(v);
    p = end;
  }
  if (exceeded) {
    recordio_report("VORN_decode_as_intlist: exceeded internal array dimensions %d\n",
                    VORN_MAXINTARRAY);
    // The extents stored so far are disowned by n = 0, and the occurrence is not counted, so a
    // list that is too long is treated as absent and not as a shorter lattice.
    slot->n = 0;
    return;
  }
  slot->n = found;
  if (found > 0) ++slot->occur;
}

// ---- Occurrence checks ----------------------------------------------------------------

namespace {

int check(const char* who, const char* name, short occur) {
  if (occur == 1) return 0;
  recordio_report("%s: error %s tag count %d\n", who, name, occur);
  return 1;
}

}  // namespace

int VORN_check_string_occur(const VORN_TagString* slot) {
  return check("VORN_check_string_occur", slot->name, slot->occur);
}
int VORN_check_int_occur(const VORN_TagInt* slot) {
  return check("VORN_check_int_occur", slot->name, slot->occur);
}
int VORN_check_intarray_occur(const VORN_TagIntList* slot) {
  return check("VORN_check_intarray_occur", slot->name, slot->occur);
}
int VORN_check_hex32_occur(const VORN_TagHex32* slot) {
  return check("VORN_check_hex32_occur", slot->name, slot->occur);
}

// ---- Encoding ---------------------------------------------------------------------------

char* VORN_strncat(char* dest, const char* text, int* budget) {
  if (*budget < 0) return dest;
  size_t len = std::strlen(text);
  // With a budget of 2, "abcde" contributes "ab" and the budget drops to 0; with 10 it is copied
  // whole and 5 remain. The NUL is not charged, so dest needs one byte beyond the budget.
  size_t k = len < static_cast<size_t>(*budget) ? len : static_cast<size_t>(*budget);
  std::memcpy(dest, text, k);
  dest[k] = '\0';
  long rest = static_cast<long>(*budget) - static_cast<long>(len);
  *budget = rest < 0 ? 0 : static_cast<int>(rest);
  return dest + k;
}

char* VORN_write_tag(char* dest, const char* tag, const char* attr, int* budget) {
  dest = VORN_strncat(dest, "<", budget);
  dest = VORN_strncat(dest, tag, budget);
  if (attr != nullptr && attr[0] != '\0') {
    dest = VORN_strncat(dest, " ", budget);
    dest = VORN_strncat(dest, attr, budget);
  }
  return VORN_strncat(dest, ">", budget);
}

char* VORN_write_endtag(char* dest, const char* tag, int* budget) {
  dest = VORN_strncat(dest, "</", budget);
  dest = VORN_strncat(dest, tag, budget);
  return VORN_strncat(dest, ">", budget);
}

namespace {

char* element(char* dest, const char* name, const char* attr, const char* text, int* budget,
              const char* who) {
  dest = VORN_write_tag(dest, name, attr, budget);
  dest = VORN_strncat(dest, text, budget);
  // A budget of 0 counts as overflow even when the value just fitted, because no room is left for
  // the end tag.
  if (*budget > 0)
    dest = VORN_write_endtag(dest, name, budget);
  else
    recordio_report("%s: Buffer overflow\n", who);
  return dest;
}

}  // namespace

char* VORN_encode_as_string(char* dest, const VORN_TagString* slot, int* budget) {
  if (!slot->occur) return dest;
  return element(dest, slot->name, slot->attr, slot->value, budget, "VORN_encode_as_string");
}

char* VORN_encode_as_int(char* dest, const VORN_TagInt* slot, int* budget) {
  if (!slot->occur) return dest;
  char text[16];
  std::snprintf(text, sizeof text, "%d", slot->value);
  return element(dest, slot->name, slot->attr, text, budget, "VORN_encode_as_int");
}

char* VORN_encode_as_hex32(char* dest, const VORN_TagHex32* slot, int* budget) {
  if (!slot->occur) return dest;
  char text[16];
  std::snprintf(text, sizeof text, "%x", slot->value);
  return element(dest, slot->name, slot->attr, text, budget, "VORN_encode_as_hex32");
}

char* VORN_encode_as_intlist(char* dest, const VORN_TagIntList* slot, int n, int* budget) {
  if (!slot->occur) return dest;
  // The longest item, "-2147483648 ", has 12 characters, so 13 bytes per extent plus the NUL hold
  // 8 of them.
  char text[VORN_MAXINTARRAY * 13 + 1];
  char* t = text;
  text[0] = '\0';
  // n comes from the caller and not from slot->n; the cap protects both text and the slot's array.
  if (n > VORN_MAXINTARRAY) n = VORN_MAXINTARRAY;
  for (int i = 0; i < n; ++i) t += std::snprintf(t, 14, "%d ", slot->value[i]);
  return element(dest, slot->name, slot->attr, text, budget, "VORN_encode_as_intlist");
}
