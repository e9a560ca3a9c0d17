#include "platform/netfront/script/checkpoints.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace nfkit::script {
namespace {

enum class Kind {
  Identifier,  // also the words that are no keywords of the language
  Keyword,     // a reserved word that does not end a value (return, typeof, while, ...)
  Literal,     // true, false, null, this: reserved words that end a value
  Number,
  String,
  Regex,
  Punct,       // one character of punctuation (operators are read a character at a time)
};

struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  bool newlineBefore;
  std::string word;  // an identifier or reserved word, its \u escapes decoded
};

// The reserved words of ES5 as mujs reads them. Only words that mujs certainly reserves are here:
// taking a plain identifier for a keyword could make this reader see a regular expression where
// mujs sees a division.
bool IsKeyword(const std::string& word) {
  static constexpr const char* kKeywords[] = {
      "break", "case",   "catch",  "continue", "debugger",   "default", "delete",
      "do",    "else",   "finally", "for",     "function",   "if",      "in",
      "instanceof", "new", "return", "switch", "throw",      "try",     "typeof",
      "var",   "void",   "while",  "with"};
  for (const char* keyword : kKeywords) {
    if (word == keyword) return true;
  }
  return false;
}

bool IsValueLiteral(const std::string& word) {
  return word == "true" || word == "false" || word == "null" || word == "this";
}

// One character of UTF-8: its code point and length. A byte that starts no valid sequence reads
// as U+FFFD, one byte long.
struct Char {
  uint32_t code;
  size_t length;
};

Char Decode(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return {first, 1};
  size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || first > 0xF4 || at + length > s.size()) return {0xFFFD, 1};
  uint32_t code = first & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  return {code, length};
}

bool IsLineEnd(uint32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool IsBlank(uint32_t c) {
  return c == '\t' || c == '\v' || c == '\f' || c == ' ' || c == 0xA0 || c == 0xFEFF;
}
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Letters, digits, '$', '_' and every character beyond ASCII that is not a blank or a line end:
// mujs refuses the non-letters among those, so reading them as identifier characters hides
// nothing it would run.
bool IsIdentifierPart(Char c) {
  if (c.code < 0x80) {
    return (c.code >= 'a' && c.code <= 'z') || (c.code >= 'A' && c.code <= 'Z') ||
           IsDigit(c.code) || c.code == '$' || c.code == '_';
  }
  return !(c.code == 0xFFFD && c.length == 1) && !IsBlank(c.code) && !IsLineEnd(c.code);
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Lexer {
 public:
  explicit Lexer(std::string_view source) : s_(source) {}

  std::vector<Token> Tokens() {
    std::vector<Token> tokens;
    bool newline = false;
    while (SkipSpace(&newline)) {
      Token token{Kind::Punct, at_, at_, newline, {}};
      newline = false;
      const bool valueBefore = !tokens.empty() && EndsValue(tokens.back());
      ReadToken(token, valueBefore);
      token.end = at_;
      tokens.push_back(std::move(token));
    }
    return tokens;
  }

 private:
  // mujs reads a '/' as a division after these tokens, and as the start of a regular expression
  // after anything else.
  static bool EndsValue(const Token& t) {
    switch (t.kind) {
      case Kind::Identifier:
      case Kind::Literal:
      case Kind::Number:
      case Kind::String:
        return true;
      case Kind::Punct:
        return t.end - t.begin == 1 && (t.word == ")" || t.word == "]" || t.word == "}");
      default:
        return false;
    }
  }

  // Skips blanks, line ends and comments. False at the end of the text.
  bool SkipSpace(bool* newline) {
    while (at_ < s_.size()) {
      const Char c = Decode(s_, at_);
      if (IsBlank(c.code)) {
        at_ += c.length;
      } else if (IsLineEnd(c.code)) {
        *newline = true;
        at_ += c.length;
      } else if (s_.compare(at_, 2, "//") == 0) {
        while (at_ < s_.size() && !IsLineEnd(Decode(s_, at_).code)) at_ += Decode(s_, at_).length;
      } else if (s_.compare(at_, 2, "/*") == 0) {
        const size_t close = s_.find("*/", at_ + 2);
        const size_t end = close == std::string_view::npos ? s_.size() : close + 2;
        for (size_t i = at_; i < end; i += Decode(s_, i).length) {
          if (IsLineEnd(Decode(s_, i).code)) *newline = true;
        }
        at_ = end;
      } else {
        return true;
      }
    }
    return false;
  }

  void ReadToken(Token& token, bool valueBefore) {
    const Char c = Decode(s_, at_);
    if (c.code == '"' || c.code == '\'') {
      token.kind = Kind::String;
      ReadString(static_cast<char>(c.code));
    } else if (IsDigit(c.code) || (c.code == '.' && at_ + 1 < s_.size() && IsDigit(s_[at_ + 1]))) {
      token.kind = Kind::Number;
      ReadNumber();
    } else if (c.code == '/' && !valueBefore) {
      token.kind = Kind::Regex;
      ReadRegex();
    } else if (IsIdentifierPart(c) && !IsDigit(c.code)) {
      ReadWord(token);
    } else if (c.code == '\\' && EscapeAt(at_) >= 0) {
      ReadWord(token);
    } else {
      token.kind = Kind::Punct;
      token.word.assign(s_.substr(at_, c.length));
      at_ += c.length;
    }
  }

  // The code point of a \uXXXX escape at `at`, or -1.
  int32_t EscapeAt(size_t at) const {
    if (at + 6 > s_.size() || s_[at] != '\\' || s_[at + 1] != 'u') return -1;
    int32_t code = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
      const int digit = HexValue(s_[i]);
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }

  void ReadWord(Token& token) {
    while (at_ < s_.size()) {
      if (const int32_t escaped = EscapeAt(at_); escaped >= 0) {
        AppendUtf8(token.word, static_cast<uint32_t>(escaped));
        at_ += 6;
        continue;
      }
      const Char c = Decode(s_, at_);
      if (!IsIdentifierPart(c)) break;
      token.word.append(s_.substr(at_, c.length));
      at_ += c.length;
    }
    token.kind = IsKeyword(token.word)        ? Kind::Keyword
                 : IsValueLiteral(token.word) ? Kind::Literal
                                              : Kind::Identifier;
  }

  void ReadString(char quote) {
    ++at_;
    while (at_ < s_.size()) {
      const Char c = Decode(s_, at_);
      if (c.code == static_cast<uint32_t>(quote)) {
        ++at_;
        return;
      }
      if (IsLineEnd(c.code)) return;  // not terminated: mujs refuses the text
      at_ += c.length;
      if (c.code == '\\' && at_ < s_.size()) {
        // An escaped character, or a line continuation (\r\n counts as one line end).
        const bool crlf = s_.compare(at_, 2, "\r\n") == 0;
        at_ += crlf ? 2 : Decode(s_, at_).length;
      }
    }
  }

  void ReadNumber() {
    const auto isHex = [&](size_t i) { return i < s_.size() && HexValue(s_[i]) >= 0; };
    const auto isDigitAt = [&](size_t i) { return i < s_.size() && IsDigit(s_[i]); };
    if (s_[at_] == '0' && at_ + 1 < s_.size() && (s_[at_ + 1] == 'x' || s_[at_ + 1] == 'X')) {
      at_ += 2;
      while (isHex(at_)) ++at_;
    } else {
      while (isDigitAt(at_)) ++at_;
      if (at_ < s_.size() && s_[at_] == '.') {
        ++at_;
        while (isDigitAt(at_)) ++at_;
      }
      if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
        ++at_;
        if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
        while (isDigitAt(at_)) ++at_;
      }
    }
    // Letters glued to a number make mujs refuse the text; keep them in this token.
    while (at_ < s_.size() && s_[at_] != '\\' && IsIdentifierPart(Decode(s_, at_))) {
      at_ += Decode(s_, at_).length;
    }
  }

  void ReadRegex() {
    ++at_;
    bool inClass = false;
    while (at_ < s_.size()) {
      const Char c = Decode(s_, at_);
      if (IsLineEnd(c.code)) return;  // not terminated: mujs refuses the text
      at_ += c.length;
      if (c.code == '\\') {
        if (at_ < s_.size() && !IsLineEnd(Decode(s_, at_).code)) at_ += Decode(s_, at_).length;
      } else if (c.code == '[') {
        inClass = true;
      } else if (c.code == ']') {
        inClass = false;
      } else if (c.code == '/' && !inClass) {
        break;
      }
    }
    while (at_ < s_.size() && s_[at_] != '\\' && IsIdentifierPart(Decode(s_, at_))) {
      at_ += Decode(s_, at_).length;  // the flags
    }
  }

  std::string_view s_;
  size_t at_ = 0;
};

constexpr char kStep[] = "(0).__nfStep()";
constexpr char kStepAnd[] = "(0).__nfStep()&&(";
constexpr char kStepStatement[] = "(0).__nfStep();";
constexpr char kCode[] = "(0).__nfCode(";

enum class Role { None, While, For, FunctionHead, Eval };

struct Open {
  char bracket;
  Role role;
  int semicolons;
  size_t firstSemicolon;  // token index
  size_t conditionInsert; // index into the insertions, reserved at the first ';'
};

struct Insertion {
  size_t at;
  std::string_view text;
};

class Rewriter {
 public:
  explicit Rewriter(const std::vector<Token>& tokens) : t_(tokens) {}

  std::vector<Insertion> Insertions() {
    bool bodyNext = false;
    for (size_t k = 0; k < t_.size(); ++k) {
      const Token& token = t_[k];
      const bool body = bodyNext;
      bodyNext = false;
      if (token.kind != Kind::Punct) continue;
      const char p = token.word[0];
      if (p == '(') {
        OpenParen(k);
      } else if (p == '[' || p == '{') {
        stack_.push_back({p, Role::None, 0, 0, 0});
        if (p == '{' && body) FunctionBody(k);
      } else if (p == ')' || p == ']' || p == '}') {
        const char opening = p == ')' ? '(' : p == ']' ? '[' : '{';
        if (stack_.empty() || stack_.back().bracket != opening) continue;
        const Role role = stack_.back().role;
        stack_.pop_back();
        if (role == Role::While || role == Role::Eval) Insert(token.begin, ")");
        bodyNext = role == Role::FunctionHead;
      } else if (p == ';' && !stack_.empty() && stack_.back().role == Role::For) {
        Semicolon(stack_.back(), k);
      }
    }
    return std::move(insertions_);
  }

 private:
  bool Is(size_t k, Kind kind, const char* word) const {
    return t_[k].kind == kind && t_[k].word == word;
  }
  // The token before index `k` is `back` tokens back, and is not a member name (after a '.').
  bool WordBefore(size_t k, size_t back, Kind kind, const char* word) const {
    if (k < back || !Is(k - back, kind, word)) return false;
    return k == back || !Is(k - back - 1, Kind::Punct, ".");
  }
  bool IsName(size_t k) const {
    const Kind kind = t_[k].kind;
    return kind == Kind::Identifier || kind == Kind::Keyword || kind == Kind::Literal ||
           kind == Kind::String || kind == Kind::Number;
  }
  // `get name(` or `set name(` of an accessor in an object literal.
  bool AccessorBefore(size_t k) const {
    if (k < 3 || !IsName(k - 1)) return false;
    if (!Is(k - 2, Kind::Identifier, "get") && !Is(k - 2, Kind::Identifier, "set")) return false;
    return Is(k - 3, Kind::Punct, "{") || Is(k - 3, Kind::Punct, ",");
  }

  void OpenParen(size_t k) {
    Role role = Role::None;
    if (WordBefore(k, 1, Kind::Keyword, "while")) role = Role::While;
    else if (WordBefore(k, 1, Kind::Keyword, "for")) role = Role::For;
    else if (WordBefore(k, 1, Kind::Identifier, "eval")) role = Role::Eval;
    else if (k >= 1 && Is(k - 1, Kind::Keyword, "function")) role = Role::FunctionHead;
    else if (k >= 2 && t_[k - 1].kind == Kind::Identifier && Is(k - 2, Kind::Keyword, "function"))
      role = Role::FunctionHead;
    else if (AccessorBefore(k)) role = Role::FunctionHead;
    stack_.push_back({'(', role, 0, 0, 0});
    if (role == Role::While) Insert(t_[k].end, kStepAnd);
    if (role == Role::Eval) Insert(t_[k].end, kCode);
  }

  void Semicolon(Open& loop, size_t k) {
    if (++loop.semicolons == 1) {
      loop.firstSemicolon = k;
      loop.conditionInsert = insertions_.size();
      Insert(t_[k].end, "");  // filled at the second ';', when the condition is known
    } else if (loop.semicolons == 2) {
      if (k == loop.firstSemicolon + 1) {
        insertions_[loop.conditionInsert].text = kStep;
      } else {
        insertions_[loop.conditionInsert] = {t_[loop.firstSemicolon + 1].begin, kStepAnd};
        Insert(t_[k].begin, ")");
      }
    }
  }

  // A checkpoint opens the body, after its directive prologue ("use strict"; ...), which must
  // stay first to keep its meaning.
  void FunctionBody(size_t k) {
    size_t at = t_[k].end;
    const char* text = kStepStatement;
    size_t j = k + 1;
    while (j < t_.size() && t_[j].kind == Kind::String) {
      const bool last = j + 1 >= t_.size();
      if (!last && Is(j + 1, Kind::Punct, ";")) {
        at = t_[j + 1].end;
        j += 2;
      } else if (last || Is(j + 1, Kind::Punct, "}") || t_[j + 1].newlineBefore) {
        at = t_[j].end;  // a directive ended by the line end or the body's end
        text = ";(0).__nfStep();";
        break;
      } else {
        break;  // a string that starts an expression: no directive
      }
    }
    Insert(at, text);
  }

  void Insert(size_t at, std::string_view text) { insertions_.push_back({at, text}); }

  const std::vector<Token>& t_;
  std::vector<Open> stack_;
  std::vector<Insertion> insertions_;
};

}  // namespace

std::string InsertCheckpoints(std::string_view source) {
  source = source.substr(0, source.find('\0'));
  const std::vector<Token> tokens = Lexer(source).Tokens();
  const std::vector<Insertion> insertions = Rewriter(tokens).Insertions();
  std::string out;
  size_t extra = 0;
  for (const Insertion& insertion : insertions) extra += insertion.text.size();
  out.reserve(source.size() + extra);
  size_t copied = 0;
  for (const Insertion& insertion : insertions) {
    out.append(source.substr(copied, insertion.at - copied));
    out.append(insertion.text);
    copied = insertion.at;
  }
  out.append(source.substr(copied));
  return out;
}

}  // namespace nfkit::script
