// Checks an XML output file of the veltra program, independently of the
// program's own XML code (it reads the file with libxml2 directly).
//
//   xml_check_probe FILE CHECK...
//     --eq XPATH TEXT        XPATH selects exactly one node whose text,
//                            trimmed of surrounding white space, is TEXT
//     --num XPATH VALUE TOL  ... whose text is a number within TOL of VALUE
//     --count XPATH N        XPATH selects N nodes
//     --ignore XPATH         drops the nodes XPATH selects, in both files,
//                            before a --same comparison
//     --same OTHER           FILE and OTHER are the same document (element
//                            names, order and trimmed texts) once the
//                            ignored nodes are dropped
//     --close OTHER RTOL     the same, except that blank-separated words
//                            that are numbers need only agree to RTOL
//                            relative to the larger of the two
//     --close-each XPATH OTHER REL
//                            XPATH selects as many nodes (at least one) in
//                            FILE and in OTHER; for each pair, in document
//                            order, the numbers of all texts below the
//                            nodes are as many, and each pair differs by at
//                            most REL times the largest magnitude below
//                            OTHER's node
//     --absent PATH          no file PATH exists
// Prints every failed check on the standard error stream and exits 1 if
// any failed; otherwise prints "xml_check_probe: N checks passed" and
// exits 0.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int failures = 0;
int checks = 0;

void fail(const std::string& what) {
  std::cerr << "xml_check_probe: " << what << std::endl;
  ++failures;
}

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}

xmlDocPtr load(const std::string& file) {
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
  if (doc == nullptr) {
    std::cerr << "xml_check_probe: cannot parse " << file << std::endl;
    std::exit(1);
  }
  return doc;
}

std::vector<xmlNodePtr> select(xmlDocPtr doc, const std::string& xpath) {
  std::vector<xmlNodePtr> nodes;
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  xmlXPathObjectPtr obj = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
  if (obj == nullptr) {
    fail("bad XPath " + xpath);
  } else {
    if (obj->type == XPATH_NODESET && obj->nodesetval != nullptr)
      for (int i = 0; i < obj->nodesetval->nodeNr; ++i) nodes.push_back(obj->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(obj);
  }
  xmlXPathFreeContext(ctx);
  return nodes;
}

std::string text(xmlNodePtr n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return trim(s);
}

bool oneText(xmlDocPtr doc, const std::string& xpath, std::string& out) {
  const std::vector<xmlNodePtr> nodes = select(doc, xpath);
  if (nodes.size() != 1) {
    fail(xpath + " selects " + std::to_string(nodes.size()) + " nodes, expected 1");
    return false;
  }
  out = text(nodes[0]);
  return true;
}

// Element names, nesting and trimmed texts, one line per node.
void flatten(xmlNodePtr n, int depth, std::string& out) {
  for (; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      out += std::string(depth * 2, ' ') + reinterpret_cast<const char*>(n->name) + "\n";
      flatten(n->children, depth + 1, out);
    } else if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      const std::string t = trim(reinterpret_cast<const char*>(n->content));
      if (!t.empty()) out += std::string(depth * 2, ' ') + "= " + t + "\n";
    }
  }
}

void dropNodes(xmlDocPtr doc, const std::vector<std::string>& ignore) {
  for (const std::string& x : ignore)
    for (xmlNodePtr n : select(doc, x)) {
      xmlUnlinkNode(n);
      xmlFreeNode(n);
    }
}

// The blank-separated numbers of a text; false when one does not convert.
bool numbersOf(const std::string& text, std::vector<double>& out) {
  const char* p = text.c_str();
  while (true) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (*p == '\0') return true;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) return false;
    out.push_back(v);
    p = end;
  }
}

// The numbers of every text below n, in document order; false when a text
// is not a list of numbers.
bool numbersBelow(xmlNodePtr n, std::vector<double>& out) {
  for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) {
      if (!numbersBelow(c, out)) return false;
    } else if (c->type == XML_TEXT_NODE) {
      if (!numbersOf(reinterpret_cast<const char*>(c->content), out)) return false;
    }
  }
  return true;
}

// The numbers of two flattened lines agree to rtol and every other word is
// the same.
bool closeLine(const std::string& a, const std::string& b, double rtol) {
  if (a == b) return true;
  std::istringstream sa(a), sb(b);
  std::string x, y;
  while (true) {
    const bool ga = static_cast<bool>(sa >> x), gb = static_cast<bool>(sb >> y);
    if (ga != gb) return false;
    if (!ga) return true;
    if (x == y) continue;
    char *ex = nullptr, *ey = nullptr;
    const double u = std::strtod(x.c_str(), &ex), v = std::strtod(y.c_str(), &ey);
    if (ex == x.c_str() || *ex != '\0' || ey == y.c_str() || *ey != '\0') return false;
    if (!(std::fabs(u - v) <= rtol * std::max(std::fabs(u), std::fabs(v)))) return false;
  }
}

// The documents flattened, the given nodes dropped from both.
void flattenBoth(const std::string& a, const std::string& b,
                 const std::vector<std::string>& ignore, std::string& x, std::string& y) {
  xmlDocPtr mine = load(a);
  xmlDocPtr other = load(b);
  dropNodes(mine, ignore);
  dropNodes(other, ignore);
  flatten(xmlDocGetRootElement(mine), 0, x);
  flatten(xmlDocGetRootElement(other), 0, y);
  xmlFreeDoc(mine);
  xmlFreeDoc(other);
}

std::vector<std::string> linesOf(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream is(s);
  for (std::string l; std::getline(is, l);) out.push_back(l);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: xml_check_probe FILE CHECK..." << std::endl;
    return 2;
  }
  const std::string file = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  std::vector<std::string> ignore;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--ignore") ignore.push_back(args[i + 1]);

  xmlDocPtr doc = nullptr;
  auto document = [&]() {
    if (doc == nullptr) doc = load(file);
    return doc;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto need = [&](size_t n) {
      if (i + n >= args.size()) {
        std::cerr << "xml_check_probe: " << a << " needs " << n << " arguments" << std::endl;
        std::exit(2);
      }
    };
    if (a == "--eq") {
      need(2);
      ++checks;
      std::string got;
      if (oneText(document(), args[i + 1], got) && got != args[i + 2])
        fail(args[i + 1] + " is '" + got + "', expected '" + args[i + 2] + "'");
      i += 2;
    } else if (a == "--num") {
      need(3);
      ++checks;
      std::string got;
      if (oneText(document(), args[i + 1], got)) {
        char* end = nullptr;
        const double v = std::strtod(got.c_str(), &end);
        const double want = std::atof(args[i + 2].c_str());
        const double tol = std::atof(args[i + 3].c_str());
        if (end == got.c_str() || *end != '\0' || !(std::fabs(v - want) <= tol))
          fail(args[i + 1] + " is '" + got + "', expected " + args[i + 2] + " within " +
               args[i + 3]);
      }
      i += 3;
    } else if (a == "--count") {
      need(2);
      ++checks;
      const size_t n = select(document(), args[i + 1]).size();
      if (std::to_string(n) != args[i + 2])
        fail(args[i + 1] + " selects " + std::to_string(n) + " nodes, expected " + args[i + 2]);
      i += 2;
    } else if (a == "--ignore") {
      ++i;
    } else if (a == "--same") {
      need(1);
      ++checks;
      std::string x, y;
      flattenBoth(file, args[i + 1], ignore, x, y);
      if (x != y) {
        // Name the first line that differs.
        size_t p = 0;
        while (p < x.size() && p < y.size() && x[p] == y[p]) ++p;
        const size_t line = static_cast<size_t>(std::count(x.begin(), x.begin() + p, '\n')) + 1;
        fail(file + " and " + args[i + 1] + " differ at line " + std::to_string(line) +
             " of their flattened forms");
      }
      ++i;
    } else if (a == "--close") {
      need(2);
      ++checks;
      std::string x, y;
      flattenBoth(file, args[i + 1], ignore, x, y);
      const std::vector<std::string> lx = linesOf(x), ly = linesOf(y);
      const double rtol = std::atof(args[i + 2].c_str());
      if (lx.size() != ly.size())
        fail(file + " and " + args[i + 1] + " have " + std::to_string(lx.size()) + " and " +
             std::to_string(ly.size()) + " flattened lines");
      for (size_t k = 0; k < lx.size() && k < ly.size(); ++k)
        if (!closeLine(lx[k], ly[k], rtol)) {
          fail(file + " and " + args[i + 1] + " differ at flattened line " +
               std::to_string(k + 1) + ": '" + lx[k] + "' vs '" + ly[k] + "'");
          break;
        }
      i += 2;
    } else if (a == "--close-each") {
      need(3);
      ++checks;
      xmlDocPtr other = load(args[i + 2]);
      const std::vector<xmlNodePtr> mine = select(document(), args[i + 1]),
                                    theirs = select(other, args[i + 1]);
      const double rel = std::atof(args[i + 3].c_str());
      if (mine.empty() || mine.size() != theirs.size()) {
        fail(args[i + 1] + " selects " + std::to_string(mine.size()) + " and " +
             std::to_string(theirs.size()) + " nodes");
      } else {
        for (size_t n = 0; n < mine.size(); ++n) {
          std::vector<double> x, y;
          if (!numbersBelow(mine[n], x) || !numbersBelow(theirs[n], y) || x.size() != y.size() ||
              x.empty()) {
            fail(args[i + 1] + " node " + std::to_string(n) + " does not hold as many numbers");
            continue;
          }
          double scale = 0;
          for (double v : y) scale = std::max(scale, std::fabs(v));
          for (size_t k = 0; k < x.size(); ++k)
            if (!(std::fabs(x[k] - y[k]) <= rel * scale))
              fail(args[i + 1] + " node " + std::to_string(n) + " entry " + std::to_string(k) +
                   " differs beyond " + args[i + 3]);
        }
      }
      xmlFreeDoc(other);
      i += 3;
    } else if (a == "--absent") {
      need(1);
      ++checks;
      struct stat st;
      if (::stat(args[i + 1].c_str(), &st) == 0) fail(args[i + 1] + " exists");
      ++i;
    } else {
      std::cerr << "xml_check_probe: unknown check " << a << std::endl;
      return 2;
    }
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlCleanupParser();
  if (failures > 0) return 1;
  std::cout << "xml_check_probe: " << checks << " checks passed" << std::endl;
  return 0;
}
