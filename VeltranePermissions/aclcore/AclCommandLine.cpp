/*
 * Turns an engine command's arguments into calls on an AclCommand. Arguments after the first are
 * read as option and parameter pairs. Each pair either sets a field of the command, calls
 * SetObject once both object name and type are known, or hands an -ace parameter to ParseAce.
 * ParseAce splits that parameter into key:value entries, builds an AceRequest and passes it to
 * AddACE. Clearing is recorded in a ParseState and turned into action flags once both the action
 * and its lists have been seen. The first error writes a message and ends parsing with its result.
 */
#include "aclcore/AclCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "aclcore/AclCommand.h"
#include "aclcore/AclConstants.h"
#include "aclcore/AclText.h"

namespace {

// Appended to every command-line error, and printed alone when no options follow the command.
const std::string Hint = "\nType 'AclEngine -help' for help.\n";

const char* const HelpText =
    "AclEngine: sets the access-control lists of one object.\n"
    "\n"
    "  -on <name>          the object's name\n"
    "  -ot reg             the object's type: a registry key\n"
    "  -actn ace|clear     the actions: set entries, clear explicit entries\n"
    "  -ace \"n:<trustee>;p:<permissions>[;s:y|n][;i:so,sc,np,io][;m:<mode>][;w:dacl|sacl]\"\n"
    "  -clr dacl|sacl|dacl,sacl   the lists that the clear action clears\n";

// Prints the error with the help hint and yields 3, so callers can return it directly.
int CommandLineError(const std::string& text)
{
    PrintLine("ERROR in command line: " + text + Hint);
    return AclResult::InvalidRequest;
}

// What the options said so far; the object is handed to the engine once both name and type are
// known, whichever came first.
struct ParseState {
    std::string objectName;
    int objectType = ObjectTypeNone;
    bool clearRequested = false;
    bool daclChosen = false;
    bool saclChosen = false;
};

// Called after both -actn clear and -clr, so the flags are set whichever comes first; until both
// are seen it sets nothing. Example: "-actn clear -clr dacl" sets nothing at -actn and
// ActionClearDacl at -clr. Repeated calls only OR the same bits again.
void ApplyClear(const ParseState& state, AclCommand& engine)
{
    if (!state.clearRequested) {
        return;
    }
    if (state.daclChosen) {
        engine.actions |= ActionClearDacl;
    }
    if (state.saclChosen) {
        engine.actions |= ActionClearSacl;
    }
}

// Unlike CommandLineError, this writes no help hint.
int ObjectError(const std::string& parameter)
{
    PrintLine("ERROR while processing command line: object (name, type): " + parameter + " could not be set!\n");
    return AclResult::InvalidRequest;
}

int AceEntryError(const char* what, const std::string& entry, const std::string& parameter)
{
    return CommandLineError(std::string(what) + entry + " in a parameter option -ace specified: " + parameter + "!");
}

// The words of an -ace parameter, each with what it stands for. Words compare without regard to
// ASCII letter case.
template <typename Value>
struct WordMeaning {
    const char* word;
    Value meaning;
};

// What the word before an entry's ':' names.
enum class AceField { Trustee, Permissions, IsSid, Inheritance, AccessMode, AclType };

constexpr WordMeaning<AceField> AceFieldWords[] = {
    {"n", AceField::Trustee},        {"p", AceField::Permissions}, {"s", AceField::IsSid},
    {"i", AceField::Inheritance},    {"m", AceField::AccessMode},  {"w", AceField::AclType},
};
constexpr WordMeaning<bool> IsSidWords[] = {{"y", true}, {"n", false}};
constexpr WordMeaning<std::uint32_t> InheritanceWords[] = {
    {"so", InheritObject},
    {"sc", InheritContainer},
    {"np", InheritNoPropagate},
    {"io", InheritOnly},
};
// The -ace value is split only at ';', so a mode value with a comma arrives as one word. Both
// orders of the audit pair are listed so either matches whole.
constexpr WordMeaning<int> AccessModeWords[] = {
    {"set", AccessModeSet},
    {"grant", AccessModeGrant},
    {"deny", AccessModeDeny},
    {"revoke", AccessModeRevoke},
    {"aud_succ", AccessModeAuditSuccess},
    {"aud_fail", AccessModeAuditFailure},
    {"aud_fail,aud_succ", AccessModeAuditBoth},
    {"aud_succ,aud_fail", AccessModeAuditBoth},
};
constexpr WordMeaning<int> AclTypeWords[] = {{"dacl", AclTypeDacl}, {"sacl", AclTypeSacl}};

// The meaning of `word` in `table`, or null when the table does not hold it.
template <typename Value, std::size_t Count>
const Value* MeaningOf(const WordMeaning<Value> (&table)[Count], std::string_view word)
{
    // Searches the table in order; the first matching entry wins.
    for (const WordMeaning<Value>& entry : table) {
        if (AclEqualsIgnoreCase(word, entry.word)) {
            return &entry.meaning;
        }
    }
    return nullptr;
}

// One ACE request as its entries build it up.
struct AceRequest {
    std::string trustee;
    bool isSid = false;
    std::string permissions;
    std::uint32_t inheritance = 0;
    // Without an m: entry the mode is set, and without a w: entry the list is the DACL.
    int accessMode = AccessModeSet;
    int aclType = AclTypeDacl;
};

// Takes one "key:value" entry into the request: 0, or 3 after writing why it is refused.
int TakeAceEntry(const std::string& entry, const std::string& parameter, AceRequest& request)
{
    std::vector<std::string> pieces;
    SplitAtSeparator(entry, ':', pieces);
    // Exactly one ':' is allowed: "n:" leaves one piece and "n:a:b" leaves three, and both are
    // refused, so a value cannot contain ':'.
    if (pieces.size() != 2) {
        return AceEntryError("Invalid entry ", entry, parameter);
    }
    const std::string& value = pieces[1];
    const AceField* field = MeaningOf(AceFieldWords, pieces[0]);
    if (field == nullptr) {
        return AceEntryError("Invalid entry ", entry, parameter);
    }
    // A repeated entry replaces the earlier value, except inheritance, whose flags accumulate.
    switch (*field) {
    case AceField::Trustee:
        request.trustee = value;
        return AclResult::Success;
    case AceField::Permissions:
        request.permissions = value;
        return AclResult::Success;
    case AceField::IsSid:
        if (const bool* isSid = MeaningOf(IsSidWords, value)) {
            request.isSid = *isSid;
            return AclResult::Success;
        }
        return AceEntryError("Invalid SID entry ", entry, parameter);
    case AceField::Inheritance: {
        std::vector<std::string> words;
        // Example: "i:so,sc" gives 0x1 | 0x2 = 0x3. An empty word, as in "so,,sc", is refused.
        SplitAtSeparator(value, ',', words);
        for (const std::string& word : words) {
            const std::uint32_t* flag = MeaningOf(InheritanceWords, word);
            if (flag == nullptr) {
                return AceEntryError("Invalid inheritance entry ", entry, parameter);
            }
            request.inheritance |= *flag;
        }
        return AclResult::Success;
    }
    case AceField::AccessMode:
        if (const int* mode = MeaningOf(AccessModeWords, value)) {
            request.accessMode = *mode;
            return AclResult::Success;
        }
        return AceEntryError("Invalid access mode entry ", entry, parameter);
    case AceField::AclType:
        if (const int* type = MeaningOf(AclTypeWords, value)) {
            request.aclType = *type;
            return AclResult::Success;
        }
        return AceEntryError("Invalid ACL type (where) entry ", entry, parameter);
    }
    return AceEntryError("Invalid entry ", entry, parameter);
}

int ParseAce(const std::string& parameter, AclCommand& engine)
{
    std::vector<std::string> entries;
    SplitAtSeparator(parameter, ';', entries);
    // Allows two to six entries, one per field; a trailing ';' adds no entry. Example:
    // "n:S-1-5-32-545;p:full;s:y" is three entries.
    if (entries.size() < 2 || entries.size() > 6) {
        return CommandLineError("Invalid number of entries in parameter for option -ace specified: " + parameter + "!");
    }
    AceRequest request;
    for (const std::string& entry : entries) {
        if (const int result = TakeAceEntry(entry, parameter, request); result != 0) {
            return result;
        }
    }
    // Inheritance counts as given only when nonzero. Every flag word is nonzero, so this means an
    // i: entry was present, and the OR of the four flags cannot exceed AddACE's 0xF limit. A
    // missing trustee is refused by AddACE, which writes its own message before this one.
    if (engine.AddACE(request.trustee, request.isSid, request.permissions, request.inheritance,
                      request.inheritance != 0, request.accessMode, request.aclType) != 0) {
        PrintLine("ERROR while processing command line: ACE: " + parameter + " could not be set!\n" + Hint);
        return AclResult::InvalidRequest;
    }
    return AclResult::Success;
}

}  // namespace

int ParseAclCommandLine(const std::vector<std::string>* arguments, AclCommand* engine)
{
    if (arguments == nullptr || arguments->empty() || engine == nullptr) {
        return AclResult::Internal;
    }
    const std::vector<std::string>& argv = *arguments;
    const std::size_t argc = argv.size();
    // With only the command itself, just the hint is printed.
    if (argc == 1) {
        PrintLine(Hint);
        return AclResult::InvalidRequest;
    }
    // Help is recognized only as the first option; anywhere later it is refused.
    if (AclEqualsIgnoreCase(argv[1], "-help") || argv[1] == "-?") {
        PrintLine(HelpText);
        return AclResult::HelpShown;
    }

    ParseState state;
    for (std::size_t i = 1; i < argc; i += 2) {
        const std::string& option = argv[i];
        // A parameter that begins with '-' is taken for the next option, so no parameter can start
        // with '-'.
        if (i + 1 >= argc || AclStartsWith(argv[i + 1], '-')) {
            return CommandLineError("No parameter found for option " + option + "!");
        }
        const std::string& parameter = argv[i + 1];
        if (AclEqualsIgnoreCase(option, "-on")) {
            state.objectName = parameter;
            // SetObject runs as soon as both name and type are known, so -on and -ot may come in
            // either order. A repeated -on after the type sets the object again.
            if (state.objectType != ObjectTypeNone && engine->SetObject(state.objectName, state.objectType) != 0) {
                return ObjectError(parameter);
            }
        } else if (AclEqualsIgnoreCase(option, "-ot")) {
            // Only registry keys are accepted, and SetObject stores them as type 4.
            if (!AclEqualsIgnoreCase(parameter, "reg")) {
                return CommandLineError("Invalid object type specified: " + parameter + "!");
            }
            state.objectType = ObjectTypeRegistryKey;
            if (!state.objectName.empty() && engine->SetObject(state.objectName, state.objectType) != 0) {
                return ObjectError(parameter);
            }
        } else if (AclEqualsIgnoreCase(option, "-actn")) {
            if (AclEqualsIgnoreCase(parameter, "ace")) {
                engine->actions |= ActionAce;
            } else if (AclEqualsIgnoreCase(parameter, "clear")) {
                state.clearRequested = true;
                ApplyClear(state, *engine);
            } else {
                return CommandLineError("Invalid action specified: " + parameter + "!");
            }
        } else if (AclEqualsIgnoreCase(option, "-clr")) {
            if (AclEqualsIgnoreCase(parameter, "dacl")) {
                state.daclChosen = true;
            } else if (AclEqualsIgnoreCase(parameter, "sacl")) {
                state.saclChosen = true;
            } else if (AclEqualsIgnoreCase(parameter, "dacl,sacl") || AclEqualsIgnoreCase(parameter, "sacl,dacl")) {
                state.daclChosen = true;
                state.saclChosen = true;
            } else {
                return CommandLineError("Invalid parameter for option -clr specified: " + parameter + "!");
            }
            ApplyClear(state, *engine);
        } else if (AclEqualsIgnoreCase(option, "-ace")) {
            const int result = ParseAce(parameter, *engine);
            if (result != 0) {
                return result;
            }
        } else {
            return CommandLineError("Invalid option specified: " + option + "!");
        }
    }
    // Success does not mean an object was set: a command with only -actn options passes.
    return AclResult::Success;
}
