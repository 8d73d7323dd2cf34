// The plain message boxes of the desktop application: a warning, an information and an error,
// each with an OK button, over the main window.
#pragma once

#include <string>

// Titled "Warning" (group "Msg"), with the warning icon.
void ShowWarning(const std::string& message);
// Titled by the caller, with the information icon.
void ShowInfo(const std::string& title, const std::string& message);
// Titled "Error" (group "Msg"), with the error icon.
void ShowError(const std::string& message);

// Yes/No questions over the given window; true for Yes.
// Titled "Warning" (group "Msg"), with the warning icon.
bool AskWarningQuestion(int owner, const std::string& message);
// Titled by the caller, with the question icon.
bool AskQuestion(int owner, const std::string& title, const std::string& message);
// Where the plain boxes stand: the main window while it is open, else no window (-1).
int BoxOwner();
