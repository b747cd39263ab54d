#include "aclcore/RepairTargets.h"

#include <algorithm>

#include "shared/DefaultRegistryValues.h"
#include "aclcore/AclText.h"

namespace {

// Keys of these kinds are named by a GUID or a type below their first part, so they are
// repaired one level deeper than the others.
bool IsRepairedAtSecondLevel(const std::string& firstPart)
{
    return firstPart == "CLSID" || firstPart == "TYPELIB" || firstPart == "MIME" || firstPart == "INTERFACE";
}

const char* const KeyDelimiters = "\\";

}  // namespace

bool LessIgnoreCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto left = static_cast<unsigned char>(AclToLower(a[i]));
        const auto right = static_cast<unsigned char>(AclToLower(b[i]));
        if (left != right) {
            return left < right;
        }
    }
    return a.size() < b.size();
}

int SplitKeyPath(std::string_view text, std::string_view delimiters, std::vector<std::string>& parts)
{
    int count = 0;
    std::size_t position = text.find_first_not_of(delimiters);
    while (position != std::string_view::npos) {
        std::size_t end = text.find_first_of(delimiters, position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string part(text.substr(position, end - position));
        const std::size_t lastNonBlank = part.find_last_not_of(' ');
        part.erase(lastNonBlank == std::string::npos ? 0 : lastNonBlank + 1);
        parts.push_back(std::move(part));
        ++count;
        position = text.find_first_not_of(delimiters, end);
    }
    return count;
}

std::vector<std::string> ReduceClassesRootKeys(std::vector<std::string> keys)
{
    std::sort(keys.begin(), keys.end(), LessIgnoreCase);
    std::vector<std::string> targets;
    std::vector<std::string> parts;
    std::string previousTarget;
    for (const std::string& key : keys) {
        std::string current = AclUpperCase(key);
        parts.clear();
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
    command += "-ot reg -actn ace -ace \"n:S-1-5-32-545;p:full;s:y\" -actn clear -clr \"dacl,sacl\"";
    return command;
}
