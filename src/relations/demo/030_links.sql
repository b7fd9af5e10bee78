/* Two link types and a link: the cleaning company buys its supplies for De Horst at the
   wholesaler. */
INSERT INTO TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) VALUES ('LNK', 1, 'Leverancier van');
INSERT INTO TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) VALUES ('LNK', 2, 'Onderaannemer voor');
INSERT INTO TBL_LINK_REL (LNK_ID, LNK_REL_ID1, LNK_REL_ID2, LNK_TYPE_ID) VALUES (1, 21, 1, 1);
SET GENERATOR GN_LINK_REL TO 10;
