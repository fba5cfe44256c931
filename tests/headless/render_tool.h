// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/time_units.h"

namespace turfo::testing {

namespace fs = std::filesystem;

// Runs the built tool in a throwaway folder and reads back what it wrote. A Scratch makes the
// folder, starts the tool inside it through the shell and returns a ToolRun with the exit status
// and both output streams. contentsOf and tableOf then read the files the tool left, and unitOf
// turns a table field into a number. The folder is deleted together with its Scratch, so files
// have to be read before that.
inline const std::string kTool = TURFO_BINARY_DIR "/app/turfomaximatic-render";

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

using Row = std::vector<std::string>;

inline std::vector<Row> tableOf(const fs::path& path) {
  std::vector<Row> rows;
  std::istringstream lines(contentsOf(path));
  for (std::string line; std::getline(lines, line);) {
    Row row;
    std::istringstream fields(line);
    // An empty field after the last tab is dropped, so "a\tb\t" gives two cells, and an empty line
    // gives a row with none.
    for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

struct ToolRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// A scratch directory and the tool run inside it.
class Scratch {
 public:
  Scratch() {
    // mkdtemp writes the unique name over the X's, so it needs a string it may change.
    std::string name = (fs::temp_directory_path() / "turfo-render-XXXXXX").string();
    directory_ = ::mkdtemp(name.data());
  }
  ~Scratch() { fs::remove_all(directory_); }
  // A copy would delete the folder while the other object still uses it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  fs::path operator/(const std::string& name) const { return directory_ / name; }
  const fs::path& path() const { return directory_; }

  ToolRun run(const std::string& arguments, const std::string& tool = kTool) const {
    // Both streams are captured in hidden files, read and then removed, so entries() lists what
    // the tool left and not these. The arguments go to the shell unquoted, which lets a test add a
    // redirection such as "< keys.txt".
    const fs::path output = directory_ / ".stdout";
    const fs::path errors = directory_ / ".stderr";
    const std::string command = "cd '" + directory_.string() + "' && '" + tool + "' " + arguments +
                                " >'" + output.string() + "' 2>'" + errors.string() + "'";
    const int result = std::system(command.c_str());
    ToolRun run{WIFEXITED(result) ? WEXITSTATUS(result) : -1, contentsOf(output),
                contentsOf(errors)};
    fs::remove(output);
    fs::remove(errors);
    return run;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    // A folder is listed in no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path directory_;
};

inline Unit unitOf(const std::string& text) {
  return std::stoll(text);
}

}  // namespace turfo::testing
