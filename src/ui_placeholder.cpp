// The widgets of the program live in this library.
