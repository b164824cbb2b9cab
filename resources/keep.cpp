// Keeps the library non-empty; the resources are linked in by Qt.
