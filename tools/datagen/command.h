// The data builder's subcommands. Each command file registers itself with
// QVDATA_COMMAND; `qvdata --help` lists them.
#pragma once

#include <string>
#include <vector>

struct DatagenCommand {
    const char* name;
    const char* usage;    // arguments, as shown after the name
    const char* summary;  // one line
    // Returns the process exit status: 0 success, 1 failure, 2 bad arguments.
    int (*run)(const std::vector<std::string>& args);
};

class CDatagenCommands {
public:
    static bool Add(const DatagenCommand& command);
    static const std::vector<DatagenCommand>& GetAll();
    static const DatagenCommand* Find(const std::string& name);
};

#define QVDATA_COMMAND_CAT2(a, b) a##b
#define QVDATA_COMMAND_CAT(a, b) QVDATA_COMMAND_CAT2(a, b)
#define QVDATA_COMMAND(...) \
    static const bool QVDATA_COMMAND_CAT(g_QvdataCommand, __LINE__) = CDatagenCommands::Add(DatagenCommand{__VA_ARGS__})
