#include "aclcore/AclCommandLine.h"

#include <cstdint>

#include "aclcore/AclCommand.h"
#include "aclcore/AclConstants.h"
#include "aclcore/AclText.h"

namespace {

const std::string Hint = "\nType 'AclEngine -help' for help.\n";

const char* const HelpText =
    "AclEngine: sets the access-control lists of one object.\n"
    "\n"
    "  -on <name>          the object's name\n"
    "  -ot reg             the object's type: a registry key\n"
    "  -actn ace|clear     the actions: set entries, clear explicit entries\n"
    "  -ace \"n:<trustee>;p:<permissions>[;s:y|n][;i:so,sc,np,io][;m:<mode>][;w:dacl|sacl]\"\n"
    "  -clr dacl|sacl|dacl,sacl   the lists that the clear action clears\n";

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

int ObjectError(const std::string& parameter)
{
    PrintLine("ERROR while processing command line: object (name, type): " + parameter + " could not be set!\n");
    return AclResult::InvalidRequest;
}

int AceEntryError(const char* what, const std::string& entry, const std::string& parameter)
{
    return CommandLineError(std::string(what) + entry + " in a parameter option -ace specified: " + parameter + "!");
}

int ParseAce(const std::string& parameter, AclCommand& engine)
{
    std::vector<std::string> entries;
    SplitAtSeparator(parameter, ';', entries);
    if (entries.size() < 2 || entries.size() > 6) {
        return CommandLineError("Invalid number of entries in parameter for option -ace specified: " + parameter + "!");
    }
    std::string trustee;
    bool isSid = false;
    std::string permissions;
    std::uint32_t inheritance = 0;
    int accessMode = AccessModeSet;
    int aclType = AclTypeDacl;

    std::vector<std::string> pieces;
    std::vector<std::string> words;
    for (const std::string& entry : entries) {
        SplitAtSeparator(entry, ':', pieces);
        if (pieces.size() != 2) {
            return AceEntryError("Invalid entry ", entry, parameter);
        }
        const std::string& key = pieces[0];
        const std::string& value = pieces[1];
        if (AclEqualsIgnoreCase(key, "n")) {
            trustee = value;
        } else if (AclEqualsIgnoreCase(key, "p")) {
            permissions = value;
        } else if (AclEqualsIgnoreCase(key, "s")) {
            if (AclEqualsIgnoreCase(value, "y")) {
                isSid = true;
            } else if (AclEqualsIgnoreCase(value, "n")) {
                isSid = false;
            } else {
                return AceEntryError("Invalid SID entry ", entry, parameter);
            }
        } else if (AclEqualsIgnoreCase(key, "i")) {
            SplitAtSeparator(value, ',', words);
            for (const std::string& word : words) {
                if (AclEqualsIgnoreCase(word, "so")) {
                    inheritance |= InheritObject;
                } else if (AclEqualsIgnoreCase(word, "sc")) {
                    inheritance |= InheritContainer;
                } else if (AclEqualsIgnoreCase(word, "np")) {
                    inheritance |= InheritNoPropagate;
                } else if (AclEqualsIgnoreCase(word, "io")) {
                    inheritance |= InheritOnly;
                } else {
                    return AceEntryError("Invalid inheritance entry ", entry, parameter);
                }
            }
        } else if (AclEqualsIgnoreCase(key, "m")) {
            if (AclEqualsIgnoreCase(value, "set")) {
                accessMode = AccessModeSet;
            } else if (AclEqualsIgnoreCase(value, "grant")) {
                accessMode = AccessModeGrant;
            } else if (AclEqualsIgnoreCase(value, "deny")) {
                accessMode = AccessModeDeny;
            } else if (AclEqualsIgnoreCase(value, "revoke")) {
                accessMode = AccessModeRevoke;
            } else if (AclEqualsIgnoreCase(value, "aud_succ")) {
                accessMode = AccessModeAuditSuccess;
            } else if (AclEqualsIgnoreCase(value, "aud_fail")) {
                accessMode = AccessModeAuditFailure;
            } else if (AclEqualsIgnoreCase(value, "aud_fail,aud_succ") ||
                       AclEqualsIgnoreCase(value, "aud_succ,aud_fail")) {
                accessMode = AccessModeAuditBoth;
            } else {
                return AceEntryError("Invalid access mode entry ", entry, parameter);
            }
        } else if (AclEqualsIgnoreCase(key, "w")) {
            if (AclEqualsIgnoreCase(value, "dacl")) {
                aclType = AclTypeDacl;
            } else if (AclEqualsIgnoreCase(value, "sacl")) {
                aclType = AclTypeSacl;
            } else {
                return AceEntryError("Invalid ACL type (where) entry ", entry, parameter);
            }
        } else {
            return AceEntryError("Invalid entry ", entry, parameter);
        }
    }
    if (engine.AddACE(trustee, isSid, permissions, inheritance, inheritance != 0, accessMode, aclType) != 0) {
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
    if (argc == 1) {
        PrintLine(Hint);
        return AclResult::InvalidRequest;
    }
    if (AclEqualsIgnoreCase(argv[1], "-help") || argv[1] == "-?") {
        PrintLine(HelpText);
        return AclResult::HelpShown;
    }

    ParseState state;
    for (std::size_t i = 1; i < argc; i += 2) {
        const std::string& option = argv[i];
        if (i + 1 >= argc || AclStartsWith(argv[i + 1], '-')) {
            return CommandLineError("No parameter found for option " + option + "!");
        }
        const std::string& parameter = argv[i + 1];
        if (AclEqualsIgnoreCase(option, "-on")) {
            state.objectName = parameter;
            if (state.objectType != ObjectTypeNone && engine->SetObject(state.objectName, state.objectType) != 0) {
                return ObjectError(parameter);
            }
        } else if (AclEqualsIgnoreCase(option, "-ot")) {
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
    return AclResult::Success;
}
