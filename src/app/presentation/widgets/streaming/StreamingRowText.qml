import Vessany

// One line of a service's row: the app's row text.
RowText {}
