// The configuration record of Config and the file text's reading and writing, shared with
// the fuzz target and the benchmark.
#pragma once
#include <qx/frame.h>

#include <tools/contnr.h>
#include <tools/string.h>

#include <cstddef>

struct ImplConfigEntry {
  BOOL mbNoKey = FALSE;  // a comment or an empty line
  String maKey;
  String maValue;        // for a comment the whole line
};

struct ImplConfigGroup {
  String maName;
  Container maEntries{1024, 16, 16};  // ImplConfigEntry*
  ~ImplConfigGroup();
};

struct ImplConfig {
  USHORT mnRefCount = 1;
  String maPathName;
  Container maGroups{1024, 16, 16};   // ImplConfigGroup*
  ImplConfigGroup* mpCurGroup = nullptr;
  // The file exists but could not be read: it is never written over.
  BOOL mbKeepFile = FALSE;
  ~ImplConfig();
};

namespace internal {

// Files larger than this are not read (and so never written over).
constexpr size_t kConfigMaxFileSize = 16u << 20;

enum class ConfigParse { OK, LINE_TOO_LONG, NO_MEMORY };

// Appends the groups of a file's text to rGroups, in file order.
ConfigParse ParseConfigText(const char* pText, size_t nLen, Container& rGroups);

// The file text of the groups; nullptr when memory fails. rLen receives its length. Entries
// that would read back differently are written so that they read back as they are: a key or
// value beginning or ending with a blank gets a tab on that side (trimming removes tabs after
// blanks), a key that would open a group, a comment or the end of the file a leading tab, and
// an empty-named group that is not the leading one its "[]" line. An empty leading unnamed
// group leaves no text (unless an empty "[]" group follows it).
char* BuildConfigText(const Container& rGroups, size_t& rLen);

// Frees the groups and their entries.
void ClearConfigGroups(Container& rGroups);

// Path names: the position of the last separator ('\\' or '/'), or STRING_NOTFOUND; and the
// file name with its three-character extension replaced by rExt, or rExt appended after a
// '.' when it has no such extension ("prog.exe" -> "prog.INI", "prog" -> "prog.INI").
USHORT LastPathSeparator(const String& rPath);
String ChangeExtension(const String& rPath, const String& rExt);

}  // namespace internal
