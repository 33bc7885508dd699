#include "runtime/expr/pattern.h"

#include <algorithm>

namespace tq5::expr {

bool Pattern::Item::accepts(char32_t c) const {
  switch (kind) {
    case Literal:
      return c == ch;
    case AnyChar:
      return true;
    case Class: {
      bool in = false;
      for (const auto& [lo, hi] : ranges) {
        if (c >= lo && c <= hi) {
          in = true;
          break;
        }
      }
      return in != negated;
    }
  }
  return false;
}

std::optional<Pattern> Pattern::compile(std::string_view pattern) {
  std::vector<char32_t> cps;
  cps.reserve(pattern.size());
  auto* p = reinterpret_cast<const unsigned char*>(pattern.data());
  auto* end = p + pattern.size();
  while (p < end) cps.push_back(next_code_point(p, end));

  Pattern out;
  size_t i = 0, n = cps.size();
  if (n > 0 && cps[0] == U'^') {
    out.anchored_start_ = true;
    i = 1;
  }
  // A final unescaped "$" anchors at the end. It is unescaped when an even number of
  // backslashes precede it.
  size_t stop = n;
  if (n > i && cps[n - 1] == U'$') {
    size_t slashes = 0;
    while (n - 1 - slashes > i && cps[n - 2 - slashes] == U'\\') ++slashes;
    if (slashes % 2 == 0) {
      out.anchored_end_ = true;
      stop = n - 1;
    }
  }

  while (i < stop) {
    char32_t c = cps[i];
    if (c == U'*' || c == U'+' || c == U'?') {
      if (out.items_.empty()) return std::nullopt;
      Item& last = out.items_.back();
      // Quantifiers combine: x*+ x+? x?+ all mean x*, x?? is x?, x++ is x+.
      if (c != U'+') last.optional = true;
      if (c != U'?') last.repeat = true;
      ++i;
      continue;
    }
    Item item;
    if (c == U'.') {
      item.kind = Item::AnyChar;
      ++i;
    } else if (c == U'\\') {
      if (i + 1 >= stop) return std::nullopt;
      item.ch = cps[i + 1];
      i += 2;
    } else if (c == U'[') {
      item.kind = Item::Class;
      ++i;
      if (i < stop && cps[i] == U'^') {
        item.negated = true;
        ++i;
      }
      bool closed = false;
      while (i < stop) {
        char32_t a = cps[i];
        if (a == U']') {
          closed = true;
          ++i;
          break;
        }
        if (a == U'\\') {
          if (i + 1 >= stop) return std::nullopt;
          a = cps[i + 1];
          i += 2;
        } else {
          ++i;
        }
        char32_t b = a;
        if (i + 1 < stop && cps[i] == U'-' && cps[i + 1] != U']') {
          b = cps[i + 1];
          i += 2;
          if (b == U'\\') {
            if (i >= stop) return std::nullopt;
            b = cps[i++];
          }
          if (b < a) std::swap(a, b);
        }
        item.ranges.emplace_back(a, b);
      }
      if (!closed) return std::nullopt;
    } else {
      item.ch = c;
      ++i;
    }
    out.items_.push_back(std::move(item));
  }

  // A leading or trailing ".*" adds nothing to an unanchored search, and makes an
  // anchored one unanchored at that end.
  auto is_dot_star = [](const Item& it) { return it.kind == Item::AnyChar && it.optional && it.repeat; };
  size_t lead = 0;
  while (lead < out.items_.size() && is_dot_star(out.items_[lead])) ++lead;
  if (lead > 0) {
    out.items_.erase(out.items_.begin(), out.items_.begin() + static_cast<std::ptrdiff_t>(lead));
    out.anchored_start_ = false;
  }
  size_t trail = 0;
  while (trail < out.items_.size() && is_dot_star(out.items_[out.items_.size() - 1 - trail])) ++trail;
  if (trail > 0) {
    out.items_.resize(out.items_.size() - trail);
    out.anchored_end_ = false;
  }
  out.prepare();
  return out;
}

namespace {

void append_utf8(char32_t c, std::string& out) {
  if (c >= 0xDC80 && c <= 0xDCFF) {  // a stray byte stands for itself
    out += static_cast<char>(c - 0xDC00);
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void Pattern::prepare() {
  std::string run;
  int lead = 0;      // most characters before the item at hand; -1 when unbounded
  int run_lead = 0;  // the same, before the run's first item
  auto keep_run = [&] {
    if (run.size() <= required_.size()) return;
    required_ = run;
    required_lead_ = run_lead;
  };
  for (const Item& it : items_) {
    if (run.empty()) run_lead = lead;
    if (it.kind == Item::Literal && !it.optional && !it.repeat) {
      append_utf8(it.ch, run);
    } else {
      // x+ still holds one x, but nothing after it is adjacent for sure.
      if (it.kind == Item::Literal && !it.optional) append_utf8(it.ch, run);
      keep_run();
      run.clear();
    }
    if (lead >= 0) lead = it.repeat ? -1 : lead + 1;
  }
  keep_run();

  fast_ = items_.size() <= 63;
  if (!fast_) return;
  for (size_t k = 0; k < items_.size(); ++k) {
    const Item& it = items_[k];
    uint64_t bit = uint64_t{1} << (k + 1);
    if (it.repeat) repeat_mask_ |= bit;
    if (it.kind == Item::AnyChar) {
      any_mask_ |= bit;
      continue;
    }
    bool high = false;
    if (it.kind == Item::Literal) {
      if (it.ch < 256) low_[it.ch] |= bit;
      high = it.ch >= 256;
    } else {
      for (char32_t c = 0; c < 256; ++c)
        if (it.accepts(c)) low_[c] |= bit;
      high = it.negated || std::any_of(it.ranges.begin(), it.ranges.end(),
                                       [](const auto& r) { return r.second >= 256; });
    }
    if (high) high_items_.push_back(static_cast<int>(k));
  }
  for (auto& m : low_) m |= any_mask_;
  // Blocks of consecutive optional items j..k: the state before the block (bit j-1)
  // reaches every state of the block without reading a character.
  for (size_t k = 0; k < items_.size();) {
    if (!items_[k].optional) {
      ++k;
      continue;
    }
    size_t j = k;
    while (k < items_.size() && items_[k].optional) ++k;
    opt_first_ |= uint64_t{1} << j;        // state before item j
    opt_last_ |= uint64_t{1} << k;         // state after item k-1
    for (size_t b = j + 1; b <= k; ++b) opt_all_ |= uint64_t{1} << b;
  }
  accept_ = uint64_t{1} << items_.size();

  if (!items_.empty() && !items_[0].optional && !anchored_start_) {
    skip_ = true;
    const Item& first = items_[0];
    for (int c = 0; c < 256; ++c) {
      if (!first.accepts(static_cast<char32_t>(c))) continue;
      first_byte_[c < 0x80 ? c : (0xC0 | (c >> 6))] = true;
    }
    // Anything beyond Latin-1 (and a stray byte) may start with any byte above ASCII.
    bool high = first.kind == Item::AnyChar ||
                std::find(high_items_.begin(), high_items_.end(), 0) != high_items_.end();
    if (high)
      for (int b = 0x80; b < 256; ++b) first_byte_[b] = true;
  }
}

uint64_t Pattern::mask_of(char32_t c) const {
  if (c < 256) return low_[c];
  uint64_t m = any_mask_;
  for (int k : high_items_)
    if (items_[static_cast<size_t>(k)].accepts(c)) m |= uint64_t{1} << (k + 1);
  return m;
}

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset at least `chars` characters before `pos` (or 0). It lands on a byte
// that is not a continuation byte, which always begins a character whatever came
// before it, so decoding from there reads the same characters as from the start.
size_t back_by(std::string_view text, size_t pos, int chars) {
  while (chars > 0 && pos > 0) {
    --pos;
    if (!is_continuation(text[pos])) --chars;
  }
  return pos;
}

}  // namespace

bool Pattern::search(std::string_view text) const {
  if (required_.empty()) return fast_ ? search_fast(text) : search_general(text);
  size_t at = text.find(required_);
  if (at == std::string_view::npos) return false;
  // Every match holds the run at `at` or later. Unless the match must start at the
  // very start, it begins at most required_lead_ characters before that.
  if (!anchored_start_ && required_lead_ >= 0 && !is_continuation(required_[0]))
    text.remove_prefix(back_by(text, at, required_lead_));
  return fast_ ? search_fast(text) : search_general(text);
}

bool Pattern::search_fast(std::string_view text) const {
  const uint64_t start = 1;
  auto closure = [this](uint64_t d) {
    if (opt_all_ == 0) return d;
    uint64_t df = d | opt_last_;
    return d | (opt_all_ & (~(df - opt_first_) ^ df));
  };
  uint64_t d = closure(start);
  if ((d & accept_) && !anchored_end_) return true;
  auto* p = reinterpret_cast<const unsigned char*>(text.data());
  auto* end = p + text.size();
  const uint64_t restart = anchored_start_ ? 0 : start;
  while (p < end) {
    if (skip_ && d == start) {
      while (p < end && !first_byte_[*p]) ++p;
      if (p == end) break;
    }
    char32_t c = *p < 0x80 ? *p++ : next_code_point(p, end);
    uint64_t b = c < 256 ? low_[c] : mask_of(c);
    d = closure((((d << 1) | (d & repeat_mask_)) & b) | restart);
    if (!anchored_end_) {
      if (d & accept_) return true;
    }
    if (d == 0) return false;  // anchored at the start and no state left
  }
  return (d & accept_) != 0;
}

bool Pattern::search_general(std::string_view text) const {
  const size_t m = items_.size();
  std::vector<uint8_t> cur(m + 1, 0), next(m + 1, 0);
  auto close = [&](std::vector<uint8_t>& s) {
    for (size_t k = 1; k <= m; ++k)
      if (items_[k - 1].optional && s[k - 1]) s[k] = 1;
  };
  cur[0] = 1;
  close(cur);
  if (cur[m] && !anchored_end_) return true;
  auto* p = reinterpret_cast<const unsigned char*>(text.data());
  auto* end = p + text.size();
  while (p < end) {
    char32_t c = next_code_point(p, end);
    bool alive = false;
    next[0] = anchored_start_ ? 0 : 1;
    for (size_t k = 1; k <= m; ++k) {
      const Item& it = items_[k - 1];
      next[k] = (cur[k - 1] || (it.repeat && cur[k])) && it.accepts(c);
    }
    close(next);
    for (size_t k = 0; k <= m; ++k) alive = alive || next[k];
    cur.swap(next);
    if (cur[m] && !anchored_end_) return true;
    if (!alive) return false;
  }
  return cur[m] != 0;
}

}  // namespace tq5::expr
