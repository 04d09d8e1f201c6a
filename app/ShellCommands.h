#pragma once
// The website command, shared by the main window's tool bar and Help menu
// and the hot spot of the about box.

// Opens WebsiteAddress in the user's web browser; the outcome is not examined.
void OpenWebsite();
