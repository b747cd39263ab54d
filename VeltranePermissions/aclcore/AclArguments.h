#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits one engine command into its arguments. Element 0 is the whole command; the arguments
// follow, each held whole however many there are and however long they are.
//
// A blank outside quotes ends an argument unless the character before it is a blank too (then it
// belongs to the next argument); double quotes switch quoting and are dropped. A command that
// ends in a blank gets no empty last argument.
std::vector<std::string> SplitAclCommand(std::string_view command);
