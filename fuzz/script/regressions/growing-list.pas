var l: TStringList;
begin
  l := TStringList.Create;
  while true do l.Add('a line')
end.
