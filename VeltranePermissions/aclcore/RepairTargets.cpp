/*
 * Derives the registry keys to repair from the shared default-values table and builds the engine
 * command for each. Table keys are split by root, and each group is sorted without regard to case
 * and upper-cased. Classes-root keys are further cut to their first or second part, with
 * neighbouring repeats dropped. RepairTargetsFromTable returns the classes-root targets before the
 * local-machine ones.
 */
#include "aclcore/RepairTargets.h"

#include <algorithm>

#include "shared/DefaultRegistryValues.h"
#include "shared/SplitText.h"
#include "shared/TextCompare.h"
#include "aclcore/AclText.h"

namespace {

// Keys of these kinds are named by a GUID or a type below their first part, so they are
// repaired one level deeper than the others.
bool IsRepairedAtSecondLevel(const std::string& firstPart)
{
    // Parts are compared exactly; they still match because keys are upper-cased before splitting.
    return firstPart == "CLSID" || firstPart == "TYPELIB" || firstPart == "MIME" || firstPart == "INTERFACE";
}

const char* const KeyDelimiters = "\\";

}  // namespace

bool LessIgnoreCase(const std::string& a, const std::string& b)
{
    return CompareIgnoreCase(a, b) < 0;
}

int SplitKeyPath(std::string_view text, std::string_view delimiters, std::vector<std::string>& parts)
{
    return static_cast<int>(Split(text, delimiters, parts));
}

std::vector<std::string> ReduceClassesRootKeys(std::vector<std::string> keys)
{
    // Sorting puts keys that share a first part next to each other, which the repeat check against
    // only the previous target relies on.
    std::sort(keys.begin(), keys.end(), LessIgnoreCase);
    std::vector<std::string> targets;
    std::vector<std::string> parts;
    std::string previousTarget;
    for (const std::string& key : keys) {
        std::string current = AclUpperCase(key);
        parts.clear();
        // SplitKeyPath appends, hence the clear above. A key made only of delimiters gives no
        // parts and is skipped.
        const int count = SplitKeyPath(current, KeyDelimiters, parts);
        if (count == 0) {
            continue;
        }
        if (count == 1) {
            // A one-part key is repaired whole, repeats included.
            targets.push_back(current);
            previousTarget = std::move(current);
            continue;
        }
        // Example: "TypeLib\{A}\1.0" and "TypeLib\{A}\2.0" both become "TYPELIB\{A}", which is
        // kept once; ".accdb\ShellNew" becomes ".ACCDB".
        current = IsRepairedAtSecondLevel(parts[0]) ? parts[0] + "\\" + parts[1] : parts[0];
        if (current == previousTarget) {
            continue;
        }
        targets.push_back(current);
        previousTarget = std::move(current);
    }
    return targets;
}

std::vector<std::string> ReduceLocalMachineKeys(std::vector<std::string> keys)
{
    std::sort(keys.begin(), keys.end(), LessIgnoreCase);
    std::vector<std::string> targets;
    targets.reserve(keys.size());
    for (const std::string& key : keys) {
        targets.push_back(AclUpperCase(key));
    }
    return targets;
}

std::vector<RepairTarget> RepairTargetsFromTable()
{
    std::vector<std::string> classesRootKeys;
    std::vector<std::string> localMachineKeys;
    for (std::size_t row = 0; row < DefaultRegistryValueCount; ++row) {
        // Every row whose root is not classes root is treated as local machine.
        if (DefaultRegistryValueRoot(row) == RegistryRoot::ClassesRoot) {
            classesRootKeys.emplace_back(DefaultRegistryValues[row].key);
        } else {
            localMachineKeys.emplace_back(DefaultRegistryValues[row].key);
        }
    }
    std::vector<RepairTarget> targets;
    for (std::string& key : ReduceClassesRootKeys(std::move(classesRootKeys))) {
        targets.push_back({RegistryRoot::ClassesRoot, std::move(key)});
    }
    for (std::string& key : ReduceLocalMachineKeys(std::move(localMachineKeys))) {
        targets.push_back({RegistryRoot::LocalMachine, std::move(key)});
    }
    return targets;
}

std::string AclCommandForKey(std::string_view key, RegistryRoot root)
{
    const char* const rootText =
        root == RegistryRoot::ClassesRoot ? "HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES" : "HKEY_LOCAL_MACHINE";
    std::string command = "-on \"";
    command += rootText;
    command += '\\';
    command += key;
    command += "\" ";
    // Gives the well-known Builtin Users SID full access, and asks to clear the explicit entries
    // of both lists.
    command += "-ot reg -actn ace -ace \"n:S-1-5-32-545;p:full;s:y\" -actn clear -clr \"dacl,sacl\"";
    return command;
}
