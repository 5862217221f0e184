#pragma once

class ListStore;

// Copies every row of one list into another (the local list to the server, or back), in the
// stored order, as one replacing import: the target is the old list or the complete copy, never
// half. The counts of both lists are compared afterwards; a difference throws StoreError.
// Returns the number of rows copied. Asking before a non-empty target is overwritten is the
// caller's part.
int copyList(ListStore &from, ListStore &to);
