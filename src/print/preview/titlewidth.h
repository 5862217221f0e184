#pragma once

class QWidget;

// Makes a window at least as wide as its title needs in the title bar, with room for the window
// manager's icon and buttons, so that the title is never shortened ("Expor…ument"). Call it
// whenever the title is set.
void keepTitleWhole(QWidget *window);
