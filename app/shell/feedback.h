#pragma once
// The Feedback window's texts. The program opens nothing on the network:
// the window says where the maker's suggestions page is and what to send
// there, and gives the user the text to send.
#include <string>

// The maker's suggestions page; its form takes "Suggestion" and "Product".
extern const char* const kSuggestionsPage;

// The note at the top of the window: what is asked for, that nothing is
// sent by the program, and where to send it.
std::string feedbackNote();

// The text to send for `suggestion`: the form's fields, "Product: Folvo"
// with the version, then "Suggestion:" and the text as typed.
std::string feedbackMessage(const std::string& suggestion, float version);
